# Our own code builds with warnings on; outside headers are included as system headers.
function(brello_warnings target)
    get_target_property(type ${target} TYPE)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
        target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-unused-parameter)
        if(BRELLO_WERROR)
            target_compile_options(${target} PRIVATE -Werror)
        endif()
    endif()
endfunction()

# A static library of every .cpp under the current folder, linked to `deps`. A layer with no sources yet is an
# interface library, so the target graph stays the same while it fills up.
# BRELLO_EXCLUDE_<target> (a regex, set by cmake/Dependencies.cmake or cmake/web/Web.cmake) leaves out the
# sources of another platform. The layers above the engine see the source root (the engine sees only engine/).
function(brello_layer target)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
    if(BRELLO_EXCLUDE_${target})
        list(FILTER found EXCLUDE REGEX "${BRELLO_EXCLUDE_${target}}")
    endif()
    if(found)
        add_library(${target} STATIC ${found})
        target_link_libraries(${target} PUBLIC ${ARGN})
        target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
    else()
        add_library(${target} INTERFACE)
        target_link_libraries(${target} INTERFACE ${ARGN})
        target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR})
    endif()
    brello_warnings(${target})
endfunction()

# Adds every .cpp under the given folders (relative to the current source dir) to a target.
function(brello_sources target)
    foreach(dir IN LISTS ARGN)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp")
        target_sources(${target} PRIVATE ${found})
    endforeach()
endfunction()

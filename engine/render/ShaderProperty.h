// Material property names ("_Color", "_OtlWidth", "_MainTex" ...) are interned once into small integer ids,
// so that materials, property overrides and shader programs match them without comparing strings each frame.
// The GLSL uniform of a property has the property's name.
#pragma once

#include <string>
#include <string_view>

namespace engine {

class ShaderProperty {
public:
    static int Id(std::string_view name);
    // The name of an id handed out by Id(); empty for unknown ids.
    static const std::string& Name(int id);
    static int Count();

    // The ids of the properties every built-in shader knows.
    static int Color();
    static int MainTex();
    static int OutlineWidth();
    static int OutlineColor();
    static int Emission();
};

} // namespace engine

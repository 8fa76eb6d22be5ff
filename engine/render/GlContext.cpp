#include "engine/render/GlContext.h"

namespace engine {
namespace {
unsigned generation = 0;
unsigned counter = 0;
bool es = false;
} // namespace

bool GlContext::Alive() {
    return generation != 0;
}
unsigned GlContext::Generation() {
    return generation;
}
bool GlContext::IsEs() {
    return es;
}
const char* GlContext::ShaderVersionLine() {
    return es ? "#version 300 es\n" : "#version 330 core\n";
}

void GlContext::Created(bool isEs) {
    generation = ++counter;
    es = isEs;
}

void GlContext::Destroyed() {
    generation = 0;
}

} // namespace engine

#include "engine/render/GlContext.h"

namespace engine {
namespace {
bool alive = false;
bool es = false;
} // namespace

bool GlContext::Alive() {
    return alive;
}
bool GlContext::IsEs() {
    return es;
}
const char* GlContext::ShaderVersionLine() {
    return es ? "#version 300 es\n" : "#version 330 core\n";
}

void GlContext::Created(bool isEs) {
    alive = true;
    es = isEs;
}

void GlContext::Destroyed() {
    alive = false;
}

} // namespace engine

/*
 * Holds two process-wide values: the current Application, registered by its constructor, and the
 * buffer sizes requested for the drawing surface.
 */
#include "engine/platform/application.h"

namespace engine {

namespace {
Application* current = nullptr;
ContextAttributes attributes;
}  // namespace

Application::Application() { current = this; }

Application::~Application() {
  // Clears the pointer only if it still refers to this object.
  if (current == this) current = nullptr;
}

Application* Application::instance() { return current; }

void Application::setContextAttributes(const ContextAttributes& value) { attributes = value; }

ContextAttributes Application::contextAttributes() { return attributes; }

}  // namespace engine

/*
 * Looks up windows through the shared application object and answers null both when that object
 * does not exist and when it has no such window.
 */
#include "kit/KitWindows.h"

#include "platform/Application.h"
#include "platform/ViewController.h"  // completes Window.h
#include "platform/Window.h"

pf::Window* KitWindows::firstWindow() {
    auto* app = pf::Application::shared();
    if (!app) return nullptr;
    const auto windows = app->windows();
    return windows.isEmpty() ? nullptr : windows.first();
}

pf::Window* KitWindows::keyWindow() {
    auto* app = pf::Application::shared();
    return app ? app->keyWindow() : nullptr;
}

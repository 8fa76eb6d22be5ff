// The app-wide registry of the newer screens (CanvasController): a screen registers itself when it is created
// and leaves when it is destroyed, so one screen can find another by its class without a scene reference.
// Created on the first registration (a Singleton: it survives scene loads); it holds handles to the screens,
// which their scenes own, so an entry of a screen that is gone reads as empty.
#pragma once

#include "engine/core/Handle.h"
#include "game/core/Singleton.h"

#include <typeinfo>
#include <vector>

namespace game {

class CanvasController;

class UIManager : public Singleton<UIManager> {
public:
    // In registration order. A screen registered twice is listed twice.
    std::vector<engine::Handle<CanvasController>> canvases;

    void RegisterCanvas(CanvasController* canvas);
    // Removes the first entry of `canvas`; null or an unlisted screen is logged and skipped.
    void UnregisterCanvas(CanvasController* canvas);

    // The first registered screen of class T (or derived from it). Callers ask only for screens that exist;
    // with none it logs an error and returns null.
    template <class T> T* GetCanvas() const;
    // The same without the error: `canvas` is null when there is none.
    template <class T> void TryGetCanvas(T*& canvas) const;

private:
    template <class T> T* Find() const;
    static void LogMissing(const std::type_info& type);
};

template <class T> T* UIManager::Find() const {
    for (const auto& entry : canvases) {
        if (auto* found = dynamic_cast<T*>(entry.Get())) {
            return found;
        }
    }
    return nullptr;
}

template <class T> T* UIManager::GetCanvas() const {
    T* found = Find<T>();
    if (found == nullptr) {
        LogMissing(typeid(T));
    }
    return found;
}

template <class T> void UIManager::TryGetCanvas(T*& canvas) const {
    canvas = Find<T>();
}

} // namespace game

/*
 * Finds popups by id in the registry and keeps the open ones in a list whose back is the top. Show
 * appends an entry, and a hiding popup removes its own through OnPopupHiding, so CloseActivePopup
 * does not touch the list itself.
 */
#include "ui/popup/PopupManager.h"

#include "engine/base/Log.h"
#include "engine/reflect/ReflectDefine.h"

namespace Vexlo {

void PopupManager::awake() {
    activePopups.clear();
    for (PopupInfo& info : popupInfos)
        if (info.popup) info.popup->Initialize();
}

void PopupManager::Show(const std::string& id, const PopupValues& inData, PopupClosed popupClosed) {
    for (PopupInfo& info : popupInfos) {
        if (info.popupId != id) continue;
        if (!info.popup) break;  // registered, but its object is gone
        info.popup->Show(inData, std::move(popupClosed));
        activePopups.emplace_back(info.popup);
        return;
    }
    engine::Log::error("[PopupController] Popup with id " + id + " does not exist");
}

void PopupManager::CloseActivePopup() {
    if (activePopups.empty()) return;
    Popup* top = activePopups.back().get();
    if (top && top->CanAndroidBackClose()) top->Hide(true);
}

void PopupManager::OnPopupHiding(Popup* popup) {
    for (auto it = activePopups.rbegin(); it != activePopups.rend(); ++it)
        if (it->get() == popup) {
            // A reverse iterator's base() is one element further on, hence the next: in [A, B, A],
            // a match on the last A erases index 2.
            activePopups.erase(std::next(it).base());
            return;
        }
}

}  // namespace Vexlo

ENGINE_REFLECT_DEFINE(Vexlo::PopupManager::PopupInfo)
ENGINE_REFLECT_DEFINE(Vexlo::PopupManager)

#pragma once
// Opens popups by id and keeps the open ones so that the back action can close the top one.
//
// A scene singleton that records no instance at its creation: the first read of `instance()`
// finds it by lookup.

#include <string>
#include <vector>

#include "core/BaseSingleton.h"
#include "engine/object/Ref.h"
#include "engine/reflect/Reflect.h"
#include "ui/popup/Popup.h"

namespace Vexlo {

class PopupManager : public BaseSingleton<PopupManager> {
    using Base = BaseSingleton<PopupManager>;

public:
    struct PopupInfo {
        std::string popupId;
        engine::Ref<Popup> popup;
        ENGINE_REFLECT_STRUCT(PopupInfo, "Vexlo.PopupManager.PopupInfo", popupId, popup)
    };

    /// The registry, in the order documents give it.
    std::vector<PopupInfo> popupInfos;
    /// The open popups, oldest first; a popup shown twice is in it twice.
    std::vector<engine::Ref<Popup>> activePopups;

    /// The creation step: an empty list of open popups, then every registered popup closed.
    void awake() override;

    void Show(const std::string& id) { Show(id, {}, nullptr); }
    void Show(const std::string& id, const PopupValues& inData) { Show(id, inData, nullptr); }
    /// Opens the first popup registered under `id` (exact match); an unknown id is logged.
    void Show(const std::string& id, const PopupValues& inData, PopupClosed popupClosed);
    /// The back action: cancels the top popup when it allows that.
    void CloseActivePopup();
    /// Removes the most recent entry of `popup` from the open popups.
    void OnPopupHiding(Popup* popup);

    ENGINE_REFLECT(PopupManager, "Vexlo.PopupManager", Base, popupInfos)
};

}  // namespace Vexlo

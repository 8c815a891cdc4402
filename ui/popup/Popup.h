#pragma once
// A modal popup: it opens by growing its container from a fifth of its size and closes by
// shrinking it to a tenth, handing its outcome to the callback of the current opening.

#include <functional>
#include <vector>

#include "engine/object/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/Value.h"
#include "engine/scene/Component.h"
#include "engine/tween/Ease.h"
#include "engine/ui/RectTransform.h"

namespace Vexlo {

/// The values a popup is opened with or closes with; empty for none.
using PopupValues = std::vector<engine::Value>;
/// The outcome of one opening: whether it was cancelled, and the popup's output values.
using PopupClosed = std::function<void(bool cancelled, const PopupValues& outData)>;

class Popup : public engine::Component {
public:
    /// The back action may close this popup.
    [[nodiscard]] bool CanAndroidBackClose() const { return canAndroidBackClose; }

    /// Closes the popup (deactivates its object); the manager calls it once at its creation.
    virtual void Initialize();
    bool Show() { return Show({}, nullptr); }
    /// Opens the popup above its siblings, replacing the stored callback. Always true.
    bool Show(const PopupValues& inData, PopupClosed popupClosed);
    void Hide(bool cancelled) { Hide(cancelled, {}); }
    /// Starts the closing animation, hands the outcome to the stored callback at once (it stays
    /// stored) and tells the manager.
    void Hide(bool cancelled, const PopupValues& outData);
    /// Concrete popups read their input here; the base does nothing.
    virtual void OnShowing(const PopupValues& inData);
    /// Overrides call the base, which tells the manager that this popup is closing.
    virtual void OnHiding();

private:
    bool canAndroidBackClose = true;

protected:
    float animDuration = 0.25f;       ///< seconds
    float animClosedDuration = 0.2f;  ///< seconds
    engine::Ease animOpening = engine::Ease::OutBack;
    engine::Ease animClosing = engine::Ease::InBack;
    /// The part of the popup that is scaled.
    engine::Ref<engine::RectTransform> animContainer;

private:
    PopupClosed callback;

public:
    ENGINE_REFLECT(Popup, "Vexlo.Popup", engine::Component, canAndroidBackClose, animDuration, animClosedDuration,
                   animOpening, animClosing, animContainer)
};

}  // namespace Vexlo

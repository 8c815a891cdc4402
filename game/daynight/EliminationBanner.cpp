/*
 * Polls the night controller's round counter every frame and, when it changes, fills in the
 * banner, shows it and restarts its timer, which drives both the scaling and the hiding. start()
 * notes the current counter first, so rounds counted before it raise no banner.
 */
#include "game/daynight/EliminationBanner.h"

#include "engine/reflect/ReflectDefine.h"

#include <algorithm>

#include "engine/runtime/Time.h"
#include "engine/tween/Ease.h"
#include "localization/Localization.h"

std::string EliminationBanner::textFor(int count) {
    std::string text = Vexlo::Localization::localized(kTextKey);
    const std::string number = std::to_string(count);
    // A translation without the placeholder gets the number in front: 3 and "eliminated" give "3
    // eliminated".
    if (const size_t at = text.find("{0}"); at != std::string::npos) return text.replace(at, 3, number);
    return number + " " + text;
}

void EliminationBanner::start() {
    if (_nightController) _roundsSeen = _nightController->eliminationRounds();
    if (_banner) _banner->setActive(false);
}

void EliminationBanner::update() {
    if (!_banner) return;
    if (_nightController && _nightController->eliminationRounds() != _roundsSeen) {
        _roundsSeen = _nightController->eliminationRounds();
        if (_text) _text->text = textFor(_nightController->lastEliminated());
        _banner->setActive(true);
        _shownFor = 0.0f;
    }
    if (!_banner->activeSelf()) return;
    _shownFor += engine::Time::deltaTime();
    if (_shownFor >= _showSeconds) {
        _banner->setActive(false);
        return;
    }
    // Capped at 1 so the scale rests once the pop is over: 0.175 s gives 0.5, 0.35 s and later
    // give 1.
    const float grow = engine::evaluate(engine::Ease::OutBack, std::min(_shownFor / kPopSeconds, 1.0f));
    _banner->transform().setLocalScale(engine::Vector3(grow, grow, 1.0f));
}

ENGINE_REFLECT_DEFINE(EliminationBanner)

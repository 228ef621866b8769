/*
 * Types a level's message one letter at a time while its clip plays, waits a fixed delay, then
 * hands over to the day or night controller. onEnable starts the chain: it branches on isNightMode
 * to an opening method that picks the texts and clips for the current level, TypeText writes the
 * message out, and OnTypingComplete calls the matching start method. isWriting is shared along the
 * way and has to be true when TypeText begins, or the text is left blank. The weapon camera is off
 * from onEnable until a start method turns it back on.
 */
#include "game/level/type_writer_effects.h"

#include "game/level/game_play.h"
#include "game/state/game_manager.h"

namespace gs {

namespace {

// Bounds-checked lookup, mostly by level number: a negative index or one past the end gives null,
// so callers can skip a level that has no entry. The pointer aims into the vector and is good only
// until that vector changes.
template <class T>
const T* at(const std::vector<T>& v, int i) {
    return i >= 0 && i < static_cast<int>(v.size()) ? &v[static_cast<std::size_t>(i)] : nullptr;
}

// Bytes of the UTF-8 sequence that starts with `lead`, so a letter is never split.
std::size_t letterLength(unsigned char lead) {
    // The highest range is tested first, since the later tests would accept it too. A lead of
    // 0xC3, as in "é", gives 2; ASCII gives 1, and so does a stray continuation byte.
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

}  // namespace

void TypeWriterEffects::reflect(Reflect<TypeWriterEffects>& r) {
    r.field("isNightMode", &TypeWriterEffects::isNightMode);
    r.field("delayCompletCalling", &TypeWriterEffects::delayCompletCalling);
    r.field("dayMode", &TypeWriterEffects::dayMode);
    r.field("SoundPlay", &TypeWriterEffects::SoundPlay);
    r.field("isLevelendStory", &TypeWriterEffects::isLevelendStory);
    r.field("isLevel7Story", &TypeWriterEffects::isLevel7Story);
    r.field("LevelsDescription", &TypeWriterEffects::LevelsDescription);
    r.field("LevelsEndDescription", &TypeWriterEffects::LevelsEndDescription);
    r.field("LevelWiseText", &TypeWriterEffects::LevelWiseText);
    r.field("EndLevelWiseText", &TypeWriterEffects::EndLevelWiseText);
    r.field("levelEndObjective", &TypeWriterEffects::levelEndObjective);
    r.field("levelEndObjectiveNumber", &TypeWriterEffects::levelEndObjectiveNumber);
    r.field("letterPause", &TypeWriterEffects::letterPause);
    r.field("levelSound", &TypeWriterEffects::levelSound);
    r.field("Level7ObjectiveText", &TypeWriterEffects::Level7ObjectiveText);
    r.field("level72cutSceneSound", &TypeWriterEffects::level72cutSceneSound);
    r.field("efxSource", &TypeWriterEffects::efxSource);
    r.field("msg", &TypeWriterEffects::msg);
    r.field("levelEndCutSceneSound", &TypeWriterEffects::levelEndCutSceneSound);
    r.field("weaponcamera2", &TypeWriterEffects::weaponcamera2);
    r.field("isLevel7Called", &TypeWriterEffects::isLevel7Called);
    r.field("isWriting", &TypeWriterEffects::isWriting);
    r.operation("GamePlayNormal", &TypeWriterEffects::GamePlayNormal);
    r.operation("NightModeEnabler", &TypeWriterEffects::NightModeEnabler);
    r.operation("CallTypingComplete", &TypeWriterEffects::CallTypingComplete);
    r.operation("StartGame", &TypeWriterEffects::StartGame);
    r.operation("StartGame_NightMode", &TypeWriterEffects::StartGame_NightMode);
}

void TypeWriterEffects::showText(const Ref<Text>& text, bool shown) {
    if (Text* t = text.get()) t->gameObject().setActive(shown);
}

void TypeWriterEffects::type(const Ref<Text>& text) {
    startRoutine("TypeText", TypeText(text, {}));
}

void TypeWriterEffects::onEnable() {
    // A finished night briefing leaves this false; without the reset the next opening would blank
    // its text and go straight to the delay.
    isWriting = true;
    if (Camera* cam = weaponcamera2.get()) cam->setEnabled(false);
    // Drops typing or a delay still pending from an earlier opening, which could otherwise start
    // play in the middle of this one.
    stopAllRoutines();
    if (isNightMode)
        NightModeEnabler();
    else
        GamePlayNormal();
}

void TypeWriterEffects::GamePlayNormal() {
    int c = GameManager::Instance().CurrentLevelNumber;
    showText(Level7ObjectiveText, false);
    // Level numbers index from zero, so 6 is the seventh level. Its briefing has two parts: the
    // flag makes StartGame run the second one before play begins, and the 7 seconds lengthen the
    // wait after the last letter, so a delay of 2 becomes 9.
    if (c == 6) {
        isLevel7Story = true;
        delayCompletCalling += 7;
    }
    const Ref<Text>* text = at(LevelWiseText, c);
    if (isLevelendStory) {
        if (text) showText(*text, false);
        if (const TWEObjectiveText* objective = at(levelEndObjective, c)) {
            // All objectives are hidden before the chosen one is shown, so one left up by an
            // earlier bomb scene does not stay beside it.
            for (auto& t : objective->EndSceneObjectiveText) showText(t, false);
            if (auto* shown = at(objective->EndSceneObjectiveText, levelEndObjectiveNumber))
                showText(*shown, true);
        }
        if (text) type(*text);
        // At a level end dayMode selects the separate level-end clips; without it the level's
        // briefing clip is used.
        const ClipRef* clip = dayMode ? at(levelEndCutSceneSound, c) : at(levelSound, c);
        if (clip) RandomizeSE(*clip);
    } else {
        if (text) {
            showText(*text, true);
            type(*text);
        } else {
            // No text authored for this level: play still starts after the delay.
            startRoutine("TypeText", TypeText({}, {}));
        }
        if (const ClipRef* clip = at(levelSound, c)) RandomizeSE(*clip);
    }
    isWriting = true;
}

// At a level end the night opening types the chosen objective itself and keeps the level's text
// hidden, and it plays no clip when dayMode is set.
void TypeWriterEffects::NightModeEnabler() {
    int c = GameManager::Instance().CurrentLevelNumber;
    if (isLevelendStory) {
        const Ref<Text>* shown = nullptr;
        if (const Ref<Text>* text = at(LevelWiseText, c)) showText(*text, false);
        if (const TWEObjectiveText* objective = at(levelEndObjective, c)) {
            for (auto& t : objective->EndSceneObjectiveText) showText(t, false);
            shown = at(objective->EndSceneObjectiveText, levelEndObjectiveNumber);
            if (shown) showText(*shown, true);
        }
        isWriting = true;
        if (shown) type(*shown);
        if (!dayMode)
            if (const ClipRef* clip = at(levelSound, c)) RandomizeSE(*clip);
    } else {
        if (const Ref<Text>* text = at(LevelWiseText, c)) {
            showText(*text, true);
            type(*text);
        }
        if (const ClipRef* clip = at(levelSound, c)) RandomizeSE(*clip);
    }
}

Routine TypeWriterEffects::TypeText(Ref<Text> WritablText, std::string /*Messagetext*/) {
    Text* target = WritablText.get();
    // The widget's own text is the message, so it has to be copied before the widget is cleared.
    msg = target ? target->text() : std::string();
    if (target) target->setText({});
    if (!isWriting) {
        startRoutine("OnTypingComplete", OnTypingComplete());
        co_return;
    }
    // A level without an entry gets a wait of 0. With 40 letters at 0.05 the waits add up to about
    // 2 seconds, and delayCompletCalling comes on top of that.
    const float* pause = at(letterPause, GameManager::Instance().CurrentLevelNumber);
    float wait = pause ? *pause : 0.0f;
    std::string typed;
    for (std::size_t i = 0; i < msg.size();) {
        // Capped at the bytes that remain, so a sequence cut off at the end cannot push i past the
        // size: a lead asking for 3 bytes with 1 left takes 1.
        std::size_t n = std::min(letterLength(static_cast<unsigned char>(msg[i])), msg.size() - i);
        typed.append(msg, i, n);
        i += n;
        // The reference is resolved again for each letter rather than kept as a pointer, since the
        // text object may go away during a wait.
        if (Text* t = WritablText.get()) t->setText(typed);
        co_await seconds(wait);
    }
    isWriting = false;
    startRoutine("OnTypingComplete", OnTypingComplete());
}

// The clip is played exactly as given. The briefing sounds share efxSource, so starting one
// replaces the clip set before it; a missing clip or source is skipped silently.
void TypeWriterEffects::RandomizeSE(ClipRef clip) {
    if (!SoundPlay) return;
    if (AudioSource* src = efxSource.get(); src && clip) {
        src->clip = clip;
        src->play();
    }
}

Routine TypeWriterEffects::OnTypingComplete() {
    co_await seconds(delayCompletCalling);
    if (isNightMode)
        StartGame_NightMode();
    else
        StartGame();
}

void TypeWriterEffects::CallTypingComplete() {
    startRoutine("OnTypingComplete", OnTypingComplete());
}

// On the seventh level this runs twice. The first pass sets isLevel7Called, swaps the cut scenes
// and types Level7ObjectiveText; the delay after that text leads back here, and the second pass
// reaches gp->StartGame().
void TypeWriterEffects::StartGame() {
    int c = GameManager::Instance().CurrentLevelNumber;
    GamePlay* gp = GamePlay::instance.get();
    if (isLevel7Story && !isLevel7Called) {
        isLevel7Called = true;
        if (gp) {
            if (GameObject* extra = gp->level72CutScene.get()) extra->setActive(true);
            if (c >= 0 && c < static_cast<int>(gp->GPLevels.size()))
                if (GameObject* cut = gp->GPLevels[static_cast<std::size_t>(c)].CutScenes.get())
                    cut->setActive(false);
        }
        if (const Ref<Text>* t = at(EndLevelWiseText, c)) showText(*t, false);
        if (const Ref<Text>* t = at(LevelWiseText, c)) showText(*t, false);
        showText(Level7ObjectiveText, true);
        // The first part's typing cleared the flag; without it the second part would be blanked
        // instead of typed.
        isWriting = true;
        type(Level7ObjectiveText);
        RandomizeSE(level72cutSceneSound);
    } else if (gp) {
        gp->StartGame();
    }
    if (Camera* cam = weaponcamera2.get()) cam->setEnabled(true);
    isWriting = true;
}

// The night controller starts play through its own "StartGame", found by name so the day and
// night controllers need not know each other.
void TypeWriterEffects::StartGame_NightMode() {
    Component* night = nullptr;
    scene().forEach([&](GameObject* o) {
        if (!night) night = o->getByClassName("GamePlayNightMode");
    });
    // The string has to match the operation name the night controller registers.
    if (night) callOperation(*night, "StartGame");
    if (Camera* cam = weaponcamera2.get()) cam->setEnabled(true);
}

void TypeWriterEffects::Skip(Text* WritablText, const std::string& Messagetext) {
    if (WritablText) WritablText->setText(Messagetext);
}

}  // namespace gs

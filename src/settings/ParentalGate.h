// The gate before anything that leaves the game (a mail program, a browser, a store): a sum of
// two digits ("4 + 7 = ?") with three big answers, which a grown-up passes in seconds and a
// young child cannot. Ask shows a new question each time; the right answer hides the gate and
// runs the action it was asked for, once; a wrong answer, the close button or the screen being
// hidden closes it quietly and forgets the action. The question comes from the gate's own
// random generator, seeded by whoever sets it up, so a scripted run is repeatable.
#pragma once

#include <array>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class ParentalGate : public engine::Component {
public:
    static constexpr int ChoiceCount = 3;
    // The two terms of the sum, each in this range, so a sum is never below 8.
    static constexpr int MinTerm = 4;
    static constexpr int MaxTerm = 9;

    // Shows the gate with a new question; `onPassed` runs once the right answer is tapped.
    void Ask(std::function<void()> onPassed);
    // The answer button `choice` (0 to ChoiceCount - 1) was tapped.
    void OnAnswerClick(int choice);
    void OnCloseClick();
    // "Back" while the gate is asked: its close button is pressed, as a tap would.
    bool OnBack();

    bool isOpen() const;
    int answer() const { return m_first + m_second; }
    int choice(int index) const { return m_choices[index]; }
    int rightChoice() const { return m_rightChoice; }

    // ---- Scene fields
    void setQuestion(engine::Text& question) { m_question = question; }
    void setChoiceLabel(int index, engine::Text& label) { m_choiceLabels[index] = label; }
    void setRandom(engine::Random random) { m_random = random; }
    void setCloseButton(engine::Button& button) { m_closeButton = button; }

protected:
    void OnDisable() override;

private:
    void NewQuestion();
    void Close();

    engine::Ref<engine::Text> m_question;
    engine::Ref<engine::Button> m_closeButton;
    std::array<engine::Ref<engine::Text>, ChoiceCount> m_choiceLabels;
    engine::Random m_random;
    std::function<void()> m_onPassed;
    int m_first = 0;
    int m_second = 0;
    std::array<int, ChoiceCount> m_choices{};
    int m_rightChoice = 0;
};

#include "settings/ParentalGate.h"

#include <algorithm>
#include <string>

#include "engine/core/SceneObject.h"

void ParentalGate::Ask(std::function<void()> onPassed) {
    NewQuestion();
    m_onPassed = std::move(onPassed);
    object().SetActive(true);
}

bool ParentalGate::isOpen() const {
    return object().activeInHierarchy();
}

void ParentalGate::NewQuestion() {
    m_first = m_random.Range(MinTerm, MaxTerm + 1);
    m_second = m_random.Range(MinTerm, MaxTerm + 1);
    const int sum = answer();
    // Two wrong answers near the right one, so that it cannot be told apart by its size.
    std::array<int, 6> offsets{-3, -2, -1, 1, 2, 3};
    for (int i = static_cast<int>(offsets.size()) - 1; i > 0; --i) {
        std::swap(offsets[i], offsets[m_random.Range(0, i + 1)]);
    }
    m_rightChoice = m_random.Range(0, ChoiceCount);
    int next = 0;
    for (int i = 0; i < ChoiceCount; ++i) {
        m_choices[i] = i == m_rightChoice ? sum : sum + offsets[next++];
    }
    if (engine::Text* question = m_question.get()) {
        question->setText(std::to_string(m_first) + " + " + std::to_string(m_second) + " = ?");
    }
    for (int i = 0; i < ChoiceCount; ++i) {
        if (engine::Text* label = m_choiceLabels[i].get()) {
            label->setText(std::to_string(m_choices[i]));
        }
    }
}

void ParentalGate::OnAnswerClick(int choice) {
    if (!isOpen() || choice < 0 || choice >= ChoiceCount) {
        return;
    }
    // Taken before closing: closing forgets the action.
    std::function<void()> onPassed = std::move(m_onPassed);
    Close();
    if (choice == m_rightChoice && onPassed) {
        onPassed();
    }
}

void ParentalGate::OnCloseClick() {
    Close();
}

bool ParentalGate::OnBack() {
    engine::Button* close = m_closeButton.get();
    return isOpen() && close != nullptr && close->Press();
}

void ParentalGate::OnDisable() {
    // The settings closed over an open gate: the next showing starts without it.
    m_onPassed = {};
    object().SetActive(false);
}

void ParentalGate::Close() {
    m_onPassed = {};
    object().SetActive(false);
}

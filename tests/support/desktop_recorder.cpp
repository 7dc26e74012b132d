/*
 * Routes message boxes and browser openings to this recorder while it lives, and clears both hooks
 * on destruction. Show records every box, then picks an answer for questions: queued answers
 * first, then m_answerYes. OnMessage's callback runs after the recording.
 */
#include "tests/support/desktop_recorder.h"

namespace yz::test {

DesktopRecorder::DesktopRecorder() {
    SetMessagePresenter([this](MessageKind kind, const std::string& text, const std::string&) {
        return Show(kind, text);
    });
    SetBrowserOpener([this](const std::string& address) {
        std::lock_guard lock(m_mutex);
        m_opened.push_back(address);
    });
}

DesktopRecorder::~DesktopRecorder() {
    SetMessagePresenter({});
    SetBrowserOpener({});
}

bool DesktopRecorder::Show(MessageKind kind, const std::string& text) {
    std::function<void(const std::string&)> onMessage;
    // Kinds other than Question always get true.
    bool answer = true;
    {
        std::lock_guard lock(m_mutex);
        m_messages.push_back({kind, text});
        // A copy taken under the lock, so a concurrent OnMessage does not change the callback that
        // is about to run.
        onMessage = m_onMessage;
        if (kind == MessageKind::Question) {
            answer = m_answerYes;
            if (!m_answers.empty()) {
                answer = m_answers.front();
                m_answers.pop_front();
            }
        }
    }
    // Outside the lock: the callback may run events that show further boxes.
    if (onMessage) onMessage(text);
    return answer;
}

std::vector<ShownMessage> DesktopRecorder::Messages() const {
    std::lock_guard lock(m_mutex);
    return m_messages;
}

std::vector<std::string> DesktopRecorder::MessageTexts() const {
    std::lock_guard lock(m_mutex);
    std::vector<std::string> texts;
    for (const auto& m : m_messages) texts.push_back(m.text);
    return texts;
}

void DesktopRecorder::ClearMessages() {
    std::lock_guard lock(m_mutex);
    m_messages.clear();
}

std::vector<std::string> DesktopRecorder::OpenedAddresses() const {
    std::lock_guard lock(m_mutex);
    return m_opened;
}

void DesktopRecorder::AnswerQuestionsWith(bool yes) {
    std::lock_guard lock(m_mutex);
    m_answerYes = yes;
}

void DesktopRecorder::AnswerNextQuestions(std::deque<bool> answers) {
    std::lock_guard lock(m_mutex);
    // Replaces, not appends to, the answers still queued.
    m_answers = std::move(answers);
}

void DesktopRecorder::OnMessage(std::function<void(const std::string& text)> onMessage) {
    std::lock_guard lock(m_mutex);
    m_onMessage = std::move(onMessage);
}

}  // namespace yz::test

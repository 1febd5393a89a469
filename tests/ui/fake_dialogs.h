#pragma once

#include "ui/user_dialogs.h"

#include <QList>
#include <QStringList>
#include <functional>

// Stands in for the user at the dialogs: answers each file dialog with the next path queued
// (and dismisses it when none is queued, or the one queued is a null QString) and records every
// request and every message shown.
class FakeDialogs : public UserDialogs {
public:
    struct Request {
        QString title;
        QString startPath;
        QString filter;
        bool askBeforeOverwrite = false;
    };

    void message(QWidget*, const QString& text) override {
        messages << text;
        if (onMessage) {
            onMessage(text);
        }
    }

    std::optional<QString> openFileName(QWidget*, const QString& title, const QString& startPath,
                                        const QString& filter) override {
        openRequests << Request{title, startPath, filter, false};
        return next(openAnswers);
    }

    std::optional<QString> saveFileName(QWidget*, const QString& title, const QString& startPath,
                                        const QString& filter, bool askBeforeOverwrite) override {
        saveRequests << Request{title, startPath, filter, askBeforeOverwrite};
        return next(saveAnswers);
    }

    // Answers each question with the next text queued (and cancels it when none is queued, or
    // the one queued is a null QString), after recording what was asked and the text offered.
    std::optional<QString> askText(QWidget*, const QString& title, const QString& label,
                                   const QString& text) override {
        questions << Question{title, label, text};
        return next(textAnswers);
    }

    struct Question {
        QString title;
        QString label;
        QString text; // offered at start
    };

    QStringList messages;
    // Called with each message as it is shown, while the window waits for the box.
    std::function<void(const QString&)> onMessage;
    QStringList openAnswers;
    QStringList saveAnswers;
    QList<Request> openRequests;
    QList<Request> saveRequests;
    QStringList textAnswers;
    QList<Question> questions;

private:
    static std::optional<QString> next(QStringList& answers) {
        if (answers.isEmpty()) {
            return std::nullopt;
        }
        QString answer = answers.takeFirst();
        if (answer.isNull()) {
            return std::nullopt;
        }
        return answer;
    }
};

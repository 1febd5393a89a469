#pragma once

#include "ui/user_dialogs.h"

#include <cstdio>
#include <utility>

// Answers every open dialog with one path, dismisses every save dialog, and reports any message
// box on standard error: for programs that drive the window's own handlers without a person
// (the screenshot tool, the benchmarks), where a message means the run went wrong.
class ScriptedDialogs : public UserDialogs {
public:
    explicit ScriptedDialogs(QString path) : path_(std::move(path)) {}

    void message(QWidget*, const QString& text) override {
        std::fprintf(stderr, "the window says: %s\n", qPrintable(text));
        failed = true;
    }
    std::optional<QString> openFileName(QWidget*, const QString&, const QString&,
                                        const QString&) override {
        return path_;
    }
    std::optional<QString> saveFileName(QWidget*, const QString&, const QString&, const QString&,
                                        bool) override {
        return std::nullopt;
    }
    std::optional<QString> askText(QWidget*, const QString&, const QString&,
                                   const QString&) override {
        return std::nullopt;
    }

    bool failed = false;

private:
    QString path_;
};

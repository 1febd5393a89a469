#pragma once

#include "ui/user_dialogs.h"

#include <cstdio>
#include <utility>

// Answers the open dialog with one path and reports any message box: the benchmarks drive the
// window's own handlers, and a message means the run did not do what is measured.
class AnsweringDialogs : public UserDialogs {
public:
    explicit AnsweringDialogs(QString path) : path_(std::move(path)) {}

    void message(QWidget*, const QString& text) override {
        std::fprintf(stderr, "the window says: %s\n", qPrintable(text));
        failed = true;
    }
    std::optional<QString> openFileName(QWidget*, const QString&, const QString&) override {
        return path_;
    }
    std::optional<QString> saveFileName(QWidget*, const QString&, const QString&, bool) override {
        return std::nullopt;
    }

    bool failed = false;

private:
    QString path_;
};

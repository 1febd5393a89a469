#pragma once

#include "ui/user_dialogs.h"

#include <QString>

// The window's one file-dialog component, serving both the open and the save dialog. It keeps
// the path chosen last and starts its next dialog on it, so that after an Open the save dialog
// offers the file just read (and asks before overwriting it). A dismissed dialog leaves the
// kept path as it was.
class CommonDialog {
public:
    explicit CommonDialog(UserDialogs& dialogs) : dialogs_(dialogs) {}

    // A filter in the pipe form "description|pattern|description|pattern", a trailing "|"
    // allowed: "*.arf|*.arf" is one entry shown as *.arf that lists the files matching *.arf.
    void setFilter(const QString& filter) { filter_ = filter; }
    void setAskBeforeOverwrite(bool ask) { askBeforeOverwrite_ = ask; }

    // Show the dialog modally; true when a file was chosen, which FileName() then holds.
    bool ShowOpen(QWidget* parent);
    bool ShowSave(QWidget* parent);
    // The save dialog starting on startPath instead of the kept path; the kept path changes only
    // when a file is chosen.
    bool ShowSave(QWidget* parent, const QString& startPath);

    [[nodiscard]] const QString& FileName() const { return fileName_; }

    // The filter in the form the dialogs take: "*.arf|*.arf" gives "*.arf (*.arf)", entries
    // separated by ";;".
    static QString dialogFilter(const QString& pipeFilter);

private:
    UserDialogs& dialogs_;
    QString filter_;
    bool askBeforeOverwrite_ = false;
    QString fileName_;
};

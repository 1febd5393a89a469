#pragma once

#include "ui/user_dialogs.h"

#include <QString>

// The window's one file-dialog component, serving both the open and the save dialog. It keeps
// the path chosen last and starts its next dialog on it, so that after an Open the save dialog
// offers the file just read (and asks before overwriting it). A dismissed dialog leaves the
// kept path as it was.
//
// A dialog starts only in a folder where a file was last read or written: the window reports
// each success with fileDone(). A path chosen in another folder (a save that failed, an open
// of a file that could not be read) is offered only as the kept name; the dialog then starts
// in the folder of the last success instead, so a failed save into /proc never brings the next
// dialog there.
class CommonDialog {
public:
    explicit CommonDialog(UserDialogs& dialogs) : dialogs_(dialogs) {}

    // A filter in the pipe form "description|pattern|description|pattern", a trailing "|"
    // allowed: "*.arf|*.arf" is one entry shown as *.arf that lists the files matching *.arf.
    void setFilter(const QString& filter) { filter_ = filter; }
    void setAskBeforeOverwrite(bool ask) { askBeforeOverwrite_ = ask; }
    // The caption of the next dialogs, saying what they are for ("Open", "Export ...").
    void setDialogTitle(const QString& title) { dialogTitle_ = title; }

    // Show the dialog modally; true when a file was chosen, which FileName() then holds.
    bool ShowOpen(QWidget* parent);
    bool ShowSave(QWidget* parent);
    // The same dialogs offering name instead of the kept path (see startOn); the kept path
    // changes only when a file is chosen.
    bool ShowOpen(QWidget* parent, const QString& name);
    bool ShowSave(QWidget* parent, const QString& name);

    [[nodiscard]] const QString& FileName() const { return fileName_; }
    // Takes path as if it had been chosen in a dialog: a file given to the program or dropped
    // on the window.
    void setFileName(const QString& path) { fileName_ = path; }
    // The file FileName() names was read or written: dialogs start in its folder from now on.
    void fileDone();

    // Where a dialog that would offer name starts: name itself when it lies in the folder of
    // the last file read or written, else that folder alone; empty (the dialogs' own start)
    // before any file was read or written.
    [[nodiscard]] QString startOn(const QString& name) const;

    // The filter in the form the dialogs take, entries separated by ";;": an entry whose
    // description is its pattern list gives just the patterns ("*.arf|*.arf" gives "*.arf"),
    // any other "Description (patterns)".
    static QString dialogFilter(const QString& pipeFilter);

private:
    UserDialogs& dialogs_;
    QString filter_;
    QString dialogTitle_;
    bool askBeforeOverwrite_ = false;
    QString fileName_;
    QString doneFolder_; // absolute; empty until a file was read or written
};

#pragma once

#include <QString>
#include <QStringList>

// The window's four file dialogs, written once: the caption saying what each is for, the files
// it lists (a filter in CommonDialog's pipe form) and, for a save dialog, the extension of the
// files it writes. The dialogs match the patterns in any case (QtUserDialogs), so *.dat lists
// the upper-case names of the airfoil databases, such as TSAGI_R3A.DAT.
struct FileDialogKind {
    QString title;
    QString filter;
    QString extension; // of the files a save writes, ".arf"; empty for an open dialog
};

namespace file_dialogs {

// Open reads any layout, told by the content; it lists .arf and .dat files, or any file.
inline const FileDialogKind openDialog{
    QStringLiteral("Open"), QStringLiteral("*.arf *.dat|*.arf;*.dat|All files|*"), {}};
// The names the other layouts usually go by: Selig and Lednicer .dat, plain .txt listings,
// OpenVSP .af and comma-separated .csv tables; or any file.
inline const FileDialogKind importDialog{
    QStringLiteral("Import airfoil coordinates"),
    QStringLiteral("Airfoil coordinates|*.dat;*.txt;*.af;*.csv|All files|*"),
    {}};
inline const QStringList importSuffixes{QStringLiteral("dat"), QStringLiteral("txt"),
                                        QStringLiteral("af"), QStringLiteral("csv")};
inline const FileDialogKind saveDialog{QStringLiteral("Save"), QStringLiteral("*.arf|*.arf|"),
                                       QStringLiteral(".arf")};
inline const FileDialogKind exportDialog{QStringLiteral("Export as a Selig .dat file"),
                                         QStringLiteral("*.dat|*.dat|"), QStringLiteral(".dat")};

} // namespace file_dialogs

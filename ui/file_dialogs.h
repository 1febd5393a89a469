#pragma once

#include "core/file_formats.h"

#include <QString>
#include <QStringList>
#include <vector>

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

// The kinds Export writes: every written kind of the table but Save's .arf, Selig's .dat first
// (what Export writes a name of no such extension as, and the extension it offers at first).
inline std::vector<const FileFormat*> exportFormats() {
    std::vector<const FileFormat*> formats{formatNamed("dat")};
    for (const FileFormat& format : fileFormats()) {
        if (format.written() && &format != formats.front() && &format != &arfFormat()) {
            formats.push_back(&format);
        }
    }
    return formats;
}

// Its caption names the extensions ("Export as .dat, .csv, .dxf or .svg"), its filter one
// entry per kind ("Selig coordinates, for XFOIL|*.dat|..."), both from the table.
inline FileDialogKind exportDialogOf(const std::vector<const FileFormat*>& formats) {
    FileDialogKind kind;
    kind.title = QStringLiteral("Export as ");
    for (std::size_t i = 0; i < formats.size(); ++i) {
        const QString extension = QString::fromUtf8(
            formats[i]->extension.data(), static_cast<qsizetype>(formats[i]->extension.size()));
        if (i > 0) {
            kind.title += i + 1 == formats.size() ? QStringLiteral(" or ") : QStringLiteral(", ");
        }
        kind.title += extension;
        kind.filter += QString::fromUtf8(formats[i]->description.data(),
                                         static_cast<qsizetype>(formats[i]->description.size())) +
                       QStringLiteral("|") + QString::fromStdString(formats[i]->pattern()) +
                       QStringLiteral("|");
    }
    kind.extension = QString::fromUtf8(formats.front()->extension.data(),
                                       static_cast<qsizetype>(formats.front()->extension.size()));
    return kind;
}
inline const FileDialogKind exportDialog = exportDialogOf(exportFormats());

} // namespace file_dialogs

#pragma once

#include "core/airfoil.h"
#include "core/file_formats.h"
#include "core/result.h"
#include "respacing/along_x/module_common.h"
#include "respacing/finishing.h"
#include "respacing/quality_report.h"
#include "respacing/respace.h"
#include "ui/common_dialog.h"
#include "ui/file_dialogs.h"
#include "ui/picture_box.h"
#include "ui/scroll_bar.h"
#include "ui/user_dialogs.h"

#include <QMainWindow>
#include <functional>
#include <optional>
#include <string>

class QAction;
class QDragEnterEvent;
class QDropEvent;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

// The working window: the number of new points, the Calculate button, the plot with its two
// offset scrollbars, the scale box with its scrollbar, the File menu (Open and Save for .arf
// files, Import for the other layouts, Export for Selig, CSV, DXF and SVG files), the Method
// menu (the method, the normalization, the trailing-edge gap and the chord) and the About
// entry. Every user action arrives as one event and runs one handler to completion. The
// handlers work on the window's own state, Module_Common, filled from the values that the
// readers and the respacing return; every Calculate starts from the airfoil as it was read, so
// what was calculated before never changes what the next Calculate gives. The controls have
// fixed places and sizes and carry their names as object names.
class Form_Tavelo7 : public QMainWindow {
    Q_OBJECT
public:
    // The dialogs and message boxes are shown through dialogs, which must outlive the window.
    explicit Form_Tavelo7(UserDialogs& dialogs, QWidget* parent = nullptr);

    // Redraws the plot from a cleared picture with the view settings of Module_Common; every
    // handler calls it with the state's N, X, Y, NI, XI and YI. Draws synchronously.
    void Show_Airfoil(double N, const PointTable& X, const PointTable& Y, double NI,
                      const PointTable& XI, const PointTable& YI);

    // Opens the file at path as the File menu would, without its dialog: the layout is told by
    // the content, whatever the name. A failure shows the message the menu shows. The file
    // dialog then starts on path as after a choice in it.
    void openFile(const QString& path);

    // The kept picture of Picture_Airfoil.
    [[nodiscard]] const QImage& picture() const { return Picture_Airfoil->picture(); }

    // The window's state as the handlers left it.
    [[nodiscard]] const CommonState& state() const { return Module_Common; }

    // The airfoil as the last successful Open or Import read it; nothing before one.
    [[nodiscard]] const std::optional<Airfoil>& airfoilRead() const { return airfoilRead_; }

    // What Calculate asks for now: the count read from the text of Text_NI, and the method and
    // normalization that the Method menu shows.
    [[nodiscard]] Request request() const;

    // What Calculate does to the new points after the respacing, as the Method menu's
    // Trailing-edge gap and Chord entries set it: nothing until one is given.
    [[nodiscard]] const Finishing& finishing() const { return finishing_; }

    // The size of the client area below the menu bar, at 96 dpi.
    static constexpr QSize clientSize{840, 324};

public slots:
    void Mn_Open_Click();
    void Command1_Click();
    void Mn_Save_Click();
    void Mn_Import_Click();
    void Mn_Export_Click();
    void Mn_TrailingEdgeGap_Click();
    void Mn_Chord_Click();
    void Mn_About_Click();
    void HScroll_Olcek_Change();
    void HScroll_X0_Change();
    void VScroll_Y0_Change();

signals:
    // After every drawing of the plot.
    void airfoilShown();

protected:
    // One local file dragged onto the window is taken, and opens as openFile does once the
    // drop has ended.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void Form_Load();
    void buildControls(QWidget* client);
    void buildMenus();
    // Enter in Text_NI runs Calculate, as the button does.
    void connectKeyboard();
    // A file dropped anywhere on the window, the text boxes too, opens (dropEvent).
    void acceptFileDrops();
    void buildMethodMenu();
    // Runs a handler that has no error trap of its own; a failure that escapes it is shown in
    // a message box instead of ending the program.
    void reportFailures(const std::function<void()>& handler);
    void showAirfoil();
    // The caption: the program's phrase and the name of the file shown.
    void updateCaption();

    // The Open sequence: the open dialog of kind, offering startName (or, with given, the file
    // given instead of the dialog's answer), then readAndShow. Any failure gives one message,
    // "Hata oluştu" followed by a blank line and the reason.
    void openWith(const FileDialogKind& kind, const QString& startName,
                  const std::optional<QString>& given = std::nullopt);
    // Reads the regular file at path into Module_Common (nothing changes when it fails), then
    // magnification 1, the plot and Loaded.
    Status readAndShow(const QString& path);
    // Keeps shown as the section shown, which Save and Export write, and fills Title, N, X, Y,
    // NI, XI, YI and NewTitle from it: the new points as the gap left them, in chord units.
    void storeShown(Section shown, WriteOptions options);

    // The Save sequence: refused before any file was read; else the save dialog of kind,
    // offering the last file chosen under startExtension (saveStartPath) and asking before
    // overwriting, then the section shown written, as the chord scaled it, through the safe
    // save in the kind formatOf gives for the name chosen. A failure of the writer is shown with
    // its reason, and the tool's warning on the file written after it.
    void saveWith(const FileDialogKind& kind, const QString& startExtension,
                  const std::function<const FileFormat&(const QString&)>& formatOf);

    // Asks for the numbers of an entry of the Method menu, offering those set (or an empty box
    // when none are): one to most of them, separated by blanks; an empty answer clears them. A
    // word that is no number, too many numbers or numbers that check refuses are shown with
    // the reason and change nothing, as does Cancel. The entry is checked while any is set.
    void askNumbers(QAction* entry, const QString& label, std::vector<double>& numbers,
                    std::size_t most,
                    const std::function<Status(const std::vector<double>&)>& check);
    UserDialogs& dialogs_;
    CommonDialog CommonDialog1;
    // The state on which the handlers work: the points and counts, the titles, the view
    // settings and Loaded. ILE and Coef, which are the respacing run's own, stay unset here.
    CommonState Module_Common;
    // The airfoil as read, from which every Calculate starts.
    std::optional<Airfoil> airfoilRead_;
    // What the plot shows and Save and Export write: the last Calculate's section (the plot its
    // gapped points in chord units, Save and Export its written points, scaled by the chord), or
    // after an Open the points as read, in chord units, under their own title (a respacing that
    // changed nothing).
    std::optional<Section> shown_;
    // How the section shown is written: the count of an .arf file, and the SVG's size in mm
    // when it was scaled by a chord.
    WriteOptions shownOptions_;
    // The trailing-edge gap and the chord the next Calculate applies.
    Finishing finishing_;
    QString shownName_; // the name of the file shown, without its folder

    QLabel* Label1 = nullptr;
    QLineEdit* Text_NI = nullptr;
    QPushButton* Command1 = nullptr;
    PictureBox* Picture_Airfoil = nullptr;
    ScrollBar* VScroll_Y0 = nullptr;
    ScrollBar* HScroll_X0 = nullptr;
    QFrame* Frame1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* Text_Scale = nullptr;
    ScrollBar* HScroll_Olcek = nullptr;

    QMenu* Mn_File = nullptr;
    QAction* Mn_Open = nullptr;
    QAction* Mn_Save = nullptr;
    QAction* Mn_Import = nullptr;
    QAction* Mn_Export = nullptr;
    QAction* Mn_About = nullptr;
    // The Method menu: one of the two methods (method 1 checked at start), and the opt-in
    // normalization.
    QMenu* Mn_Method = nullptr;
    QAction* Mn_MethodX = nullptr;
    QAction* Mn_MethodContour = nullptr;
    QAction* Mn_Normalize = nullptr;
    // Checked while a gap or a chord is set; each asks for its number.
    QAction* Mn_TrailingEdgeGap = nullptr;
    QAction* Mn_Chord = nullptr;
};

// The caption's phrase after the program's name; the caption goes on with the file shown.
inline const QString programCaption = QStringLiteral("Tavelo - Respacing airfoil coordinates");

// A refusal as the window words it: the reason, then what else takes the airfoil, named by the
// Method menu's entries ("Method > Normalize", "Method > Cosine spacing along the contour").
QString windowReason(const Failure& failure);

// The message after a Calculate whose new points make poor panels: what the check found, and
// the Method menu's entry that follows the curve.
QString poorFitWarning(const PanelCheck& check);

// The magnification that a position of HScroll_Olcek gives: 1 + v / 5, with position -5 (which
// would give 0) taken as -4.
double magnificationAt(int position);

// The file a save dialog for files ending in extension (".arf", ".dat") offers when the file
// dialog last chose path: path itself when it ends in extension in any case, else path with its
// extension (the part of the last name from its last dot, a leading dot not counted) replaced,
// or extension appended when it has none. An empty path stays empty.
QString saveStartPath(const QString& path, const QString& extension);

// A number typed into a box of the window: a decimal with "." or the user's locale's decimal
// separator ("0,004" in Turkish), blanks around it allowed; nothing when it is no number.
std::optional<double> typedNumber(const QString& text);

// A magnification as Text_Scale shows it: up to 15 significant digits, no trailing zeros, the
// decimal separator of the user's locale.
QString scaleText(double magnification);

/*
 * Runs the main window: reads an airfoil file, respaces its points as the controls ask, draws both
 * point sets and writes the result. Open, Import and a dropped file go through openWith to
 * readAndShow, and Calculate goes through Command1_Click. Both paths build a Section and hand it
 * to storeShown, which fills the tables the plot draws and keeps the section that Save and Export
 * write. The scroll bars change just the view values in Module_Common and redraw. Calculating and
 * saving need a file to have been read first.
 */
#include "ui/form_tavelo7.h"

#include "core/airfoil_io.h"
#include "core/input_file.h"
#include "core/number_format.h"
#include "ui/airfoil_plot.h"
#include "ui/drawing_surface.h"
#include "ui/file_dialogs.h"
#include "ui/font_fit.h"
#include "ui/form_about.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

namespace {
const QColor clientBackground{192, 192, 192};

const QString openFailed = QStringLiteral("Hata oluştu");
const QString openFirst = QStringLiteral("Open a file containing airfoil coordinates");

// These paths repeat the menu texts by hand. When an entry is renamed in buildMethodMenu, its path
// has to follow, or the messages built from it send the user to an entry that does not exist.
const QString alongContourEntry = QStringLiteral("Method > Cosine spacing along the contour");
const QString alongXEntry = QStringLiteral("Method > Cosine spacing along x");
const QString normalizeEntry = QStringLiteral("Method > Normalize");

bool isImportName(const QString& path) {
    // suffix() is what follows the last dot, without the dot, which is why importSuffixes holds
    // none: "foil.v2.DAT" gives "DAT" and matches "dat".
    return file_dialogs::importSuffixes.contains(QFileInfo(path).suffix(), Qt::CaseInsensitive);
}

// The points of a set into the tables, point i at index i from 1.
void fill(PointTable& x, PointTable& y, const std::vector<Point>& points) {
    // Entries past the last point keep their old values, so the tables mean nothing without the
    // counts N and NI stored beside them. readAndShow and Command1_Click compare their counts with
    // PointTable::upper before they get here.
    for (std::size_t i = 0; i < points.size(); ++i) {
        x(i + 1) = points[i].x;
        y(i + 1) = points[i].y;
    }
}

// A number in a message: six significant digits, C notation whatever the locale, as the tool
// writes it.
QString shortNumber(double value) {
    // For example 2000 stays 2000, while 1234567 becomes 1.23457e+06.
    return QString::number(value, 'g', 6);
}

// The one local file that a drag carries, or nothing when it carries anything else (several
// files, a remote address, text).
std::optional<QString> droppedFile(const QMimeData* data) {
    if (!data || !data->hasUrls() || data->urls().size() != 1) {
        return std::nullopt;
    }
    const QUrl url = data->urls().constFirst();
    if (!url.isLocalFile() || url.toLocalFile().isEmpty()) {
        return std::nullopt;
    }
    return url.toLocalFile();
}

std::string localPath(const QString& path) {
    // The core takes file names as byte strings, so the name is put in the encoding the system
    // uses for files; a name with accented letters then still leads to the same file.
    return QFile::encodeName(path).toStdString();
}

// Returns the control with its own type, so that a control can be created, named and placed in one
// expression. The position counts from the parent's corner, not the window's.
template <typename Control>
Control* place(Control* control, const char* name, int left, int top, int width, int height) {
    control->setObjectName(QLatin1String(name));
    control->setGeometry(left, top, width, height);
    return control;
}
} // namespace

// Position 0 gives 1, 10 gives 3, 50 gives 11, and -4 gives 0.2.
double magnificationAt(int position) {
    const double v = position;
    double s = 1.0 + v / 5.0;
    // Position -5 comes out as exactly 0, which is no magnification. It takes the value of the
    // next position up, so -5 and -4 both give 0.2.
    if (s == 0.0) {
        s = 1.0 + (v + 1.0) / 5.0;
    }
    return s;
}

// Turns the last file's name into the one a save dialog offers: with ".arf", "/a/foil.dat" becomes
// "/a/foil.arf", "/a/foil" gets the extension added, and "/a/foil.ARF" stays as it is. An empty
// path stays empty.
QString saveStartPath(const QString& path, const QString& extension) {
    if (path.isEmpty() || path.endsWith(extension, Qt::CaseInsensitive)) {
        return path;
    }
    const qsizetype nameStart = path.lastIndexOf(QLatin1Char('/')) + 1;
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    // A dot counts as the start of an extension only after the first character of the name.
    // "/a.b/foil" and "/a/.foil" therefore keep their full text and get the extension appended.
    // Without a slash nameStart is 0, and without a dot the test fails on -1.
    if (dot > nameStart) {
        return path.left(dot) + extension;
    }
    return path + extension;
}

// Extends a failure's reason with the menu entries that would get round it, such as "<reason>.
// Normalized (Method > Normalize), it can be respaced." A failure with no remedy gives its reason
// unchanged.
QString windowReason(const Failure& failure) {
    QString reason = QString::fromStdString(failure.reason);
    if (failure.remedy == Remedy::None) {
        return reason;
    }
    // The closing line joins with its own full stop, so one already there would be doubled.
    if (reason.endsWith(QLatin1Char('.'))) {
        reason.chop(1);
    }
    const QString normalized =
        QStringLiteral("Normalized (") + normalizeEntry + QStringLiteral(")");
    const QString alongContour =
        QStringLiteral("spaced along the contour (") + alongContourEntry + QStringLiteral(")");
    const QString alongX = QStringLiteral("spaced along x (") + alongXEntry + QStringLiteral(")");
    QString remedy;
    // A phrase that opens the sentence starts with a capital, and the one after "Normalized" with
    // a small letter, which is why the spacing texts exist in both forms. None has returned above.
    switch (failure.remedy) {
    case Remedy::None:
        break;
    case Remedy::AlongContour:
        remedy =
            QStringLiteral("Spaced along the contour (") + alongContourEntry + QStringLiteral(")");
        break;
    case Remedy::NormalizeOrAlongContour:
        remedy = normalized + QStringLiteral(" or ") + alongContour;
        break;
    case Remedy::Normalize:
        remedy = normalized;
        break;
    case Remedy::AlongX:
        remedy = QStringLiteral("Spaced along x (") + alongXEntry + QStringLiteral(")");
        break;
    case Remedy::NormalizeOrAlongX:
        remedy = normalized + QStringLiteral(" or ") + alongX;
        break;
    case Remedy::NormalizedAlongContour:
        remedy = normalized + QStringLiteral(" and ") + alongContour;
        break;
    case Remedy::NormalizedAlongX:
        remedy = normalized + QStringLiteral(" and ") + alongX;
        break;
    }
    return reason + QStringLiteral(". ") + remedy + QStringLiteral(", it can be respaced.");
}

QString poorFitWarning(const PanelCheck& check) {
    QString reason = QString::fromStdString(poorFitReason(check));
    // An empty reason has no first character to raise.
    if (!reason.isEmpty()) {
        reason[0] = reason[0].toUpper();
    }
    // The arg call belongs to the literal alone, not to the joined text, so a percent sign inside
    // the reason is not taken for a placeholder.
    return reason + QStringLiteral(".\n\nThe spacing along the contour (%1) follows the curve.")
                        .arg(alongContourEntry);
}

// Accepts the locale's decimal point as well as a dot: where the comma is used, both "0,8" and
// "0.8" give 0.8. Blank text and anything parseDecimal reports an error for give nothing.
std::optional<double> typedNumber(const QString& text) {
    QString number = text.trimmed();
    number.replace(QLocale().decimalPoint(), QStringLiteral("."));
    const ParsedNumber parsed = parseDecimal(number.toStdString());
    if (number.isEmpty() || parsed.error) {
        return std::nullopt;
    }
    return parsed.value;
}

QString scaleText(double magnification) {
    QString text = QString::fromStdString(formatGeneral(magnification));
    // The reverse of the replacement in typedNumber, so a number is shown the way the user would
    // type it.
    text.replace(QLatin1Char('.'), QLocale().decimalPoint());
    return text;
}

Form_Tavelo7::Form_Tavelo7(UserDialogs& dialogs, QWidget* parent)
    : QMainWindow(parent), dialogs_(dialogs), CommonDialog1(dialogs) {
    setObjectName(QStringLiteral("Form_Tavelo7"));
    setWindowTitle(programCaption);

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    QPalette palette = client->palette();
    palette.setColor(QPalette::Window, clientBackground);
    client->setPalette(palette);
    client->setAutoFillBackground(true);
    setCentralWidget(client);

    // The order matters: connectKeyboard and acceptFileDrops use the text boxes made here, and the
    // resize needs a filled menu bar to ask for its height. That height is added because
    // clientSize covers the area below the bar.
    buildControls(client);
    buildMenus();
    connectKeyboard();
    acceptFileDrops();
    resize(clientSize.width(), clientSize.height() + menuBar()->sizeHint().height());
    Form_Load();
}

void Form_Tavelo7::buildControls(QWidget* client) {
    Label1 = place(new QLabel(QStringLiteral("Number of new points ="), client), "Label1", 104, 0,
                   113, 17);
    Text_NI = place(new QLineEdit(QStringLiteral("51"), client), "Text_NI", 224, 0, 33, 19);
    Command1 =
        place(new QPushButton(QStringLiteral("Calculate and Show new airfoil points"), client),
              "Command1", 272, 0, 241, 17);
    Picture_Airfoil = place(new PictureBox(QSize(800, 200), airfoil_plot::background, client),
                            "Picture_Airfoil", 16, 24, 800, 200);
    // Lets both Tab and a click give the picture the focus; it heads the tab order set below.
    Picture_Airfoil->setFocusPolicy(Qt::StrongFocus);
    VScroll_Y0 = place(new ScrollBar(Qt::Vertical, {-20, 20, 1, 5, 0}, client), "VScroll_Y0", 816,
                       24, 17, 201);
    HScroll_X0 = place(new ScrollBar(Qt::Horizontal, {-50, 50, 1, 5, 0}, client), "HScroll_X0", 16,
                       224, 817, 17);

    Frame1 = place(new QFrame(client), "Frame1", 304, 256, 233, 49);
    Frame1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    // Controls inside Frame1 are placed from the frame's corner: left 16 here is 320 in the client
    // area.
    Label2 = place(new QLabel(QStringLiteral("Ölçek"), Frame1), "Label2", 16, 16, 33, 17);
    QPalette menuColour = Label2->palette();
    menuColour.setColor(QPalette::Window, QApplication::palette("QMenu").color(QPalette::Window));
    Label2->setPalette(menuColour);
    Label2->setAutoFillBackground(true);
    Text_Scale = place(new QLineEdit(QStringLiteral("1"), Frame1), "Text_Scale", 48, 16, 33, 19);
    HScroll_Olcek = place(new ScrollBar(Qt::Horizontal, {-5, 50, 1, 5, 1}, Frame1), "HScroll_Olcek",
                          80, 16, 137, 17);

    // One font for the whole window, small enough for the fixed boxes to hold their texts.
    const QFont font =
        fitFont(client->font(), {{Label1->text(), Label1->width()},
                                 {Command1->text(), Command1->width() - 8},
                                 {Label2->text(), Label2->width()},
                                 {Text_NI->text() + QStringLiteral("00"), Text_NI->width() - 6}});
    // Children with no font of their own inherit this one, including those inside Frame1. The
    // count box was measured with two digits more than its starting text, "5100", to leave room
    // for a four-digit count.
    client->setFont(font);

    QWidget::setTabOrder(Picture_Airfoil, Command1);
    QWidget::setTabOrder(Command1, Text_NI);
    QWidget::setTabOrder(Text_NI, HScroll_X0);
    QWidget::setTabOrder(HScroll_X0, VScroll_Y0);
    QWidget::setTabOrder(VScroll_Y0, HScroll_Olcek);
    QWidget::setTabOrder(HScroll_Olcek, Text_Scale);
    Picture_Airfoil->setFocus(); // the first of the order has the focus when the window opens

    // Connected last, so that nothing done while building the controls runs a handler, and with it
    // a redraw, before Form_Load has set up the state.
    connect(Command1, &QPushButton::clicked, this, &Form_Tavelo7::Command1_Click);
    connect(HScroll_Olcek, &ScrollBar::Change, this, &Form_Tavelo7::HScroll_Olcek_Change);
    connect(HScroll_X0, &ScrollBar::Change, this, &Form_Tavelo7::HScroll_X0_Change);
    connect(VScroll_Y0, &ScrollBar::Change, this, &Form_Tavelo7::VScroll_Y0_Change);
}

void Form_Tavelo7::buildMenus() {
    Mn_File = menuBar()->addMenu(QStringLiteral("File"));
    Mn_File->setObjectName(QStringLiteral("Mn_File"));
    Mn_Open = Mn_File->addAction(QStringLiteral("Open"));
    Mn_Open->setObjectName(QStringLiteral("Mn_Open"));
    Mn_Save = Mn_File->addAction(QStringLiteral("Save"));
    Mn_Save->setObjectName(QStringLiteral("Mn_Save"));
    Mn_Import = Mn_File->addAction(QStringLiteral("Import .dat…"));
    Mn_Import->setObjectName(QStringLiteral("Mn_Import"));
    Mn_Export = Mn_File->addAction(QStringLiteral("Export…"));
    Mn_Export->setObjectName(QStringLiteral("Mn_Export"));
    // Called between the two others because the bar shows its entries in the order they are added:
    // File, Method, About.
    buildMethodMenu();
    // A top-level entry that acts by itself, with no menu under it.
    Mn_About = menuBar()->addAction(QStringLiteral("About"));
    Mn_About->setObjectName(QStringLiteral("Mn_About"));

    connect(Mn_Open, &QAction::triggered, this, &Form_Tavelo7::Mn_Open_Click);
    connect(Mn_Save, &QAction::triggered, this, &Form_Tavelo7::Mn_Save_Click);
    connect(Mn_Import, &QAction::triggered, this, &Form_Tavelo7::Mn_Import_Click);
    connect(Mn_Export, &QAction::triggered, this, &Form_Tavelo7::Mn_Export_Click);
    connect(Mn_About, &QAction::triggered, this, &Form_Tavelo7::Mn_About_Click);
}

void Form_Tavelo7::connectKeyboard() {
    // Enter in the count box takes the same road as the button, with the same checks and messages.
    connect(Text_NI, &QLineEdit::returnPressed, this, &Form_Tavelo7::Command1_Click);
}

void Form_Tavelo7::acceptFileDrops() {
    // Qt offers a drag to the widget under the pointer and then to its parents until one accepts
    // drops. Turning drops off in the text boxes is therefore what passes the file on to the
    // window.
    setAcceptDrops(true);
    // A file dropped on a text box opens too, instead of its name being typed into the box.
    Text_NI->setAcceptDrops(false);
    Text_Scale->setAcceptDrops(false);
}

void Form_Tavelo7::buildMethodMenu() {
    Mn_Method = menuBar()->addMenu(QStringLiteral("Method"));
    Mn_Method->setObjectName(QStringLiteral("Mn_Method"));
    Mn_MethodX = Mn_Method->addAction(QStringLiteral("Cosine spacing along x"));
    Mn_MethodX->setObjectName(QStringLiteral("Mn_MethodX"));
    Mn_MethodContour = Mn_Method->addAction(QStringLiteral("Cosine spacing along the contour"));
    Mn_MethodContour->setObjectName(QStringLiteral("Mn_MethodContour"));
    // An action group is exclusive unless told otherwise: checking one method clears the other.
    // With one checked from the start, request() can treat "not along the contour" as "along x".
    auto* methods = new QActionGroup(Mn_Method);
    for (QAction* method : {Mn_MethodX, Mn_MethodContour}) {
        method->setCheckable(true);
        methods->addAction(method);
    }
    Mn_MethodX->setChecked(true);
    Mn_Method->addSeparator();
    // Has no handler: request() reads the check mark at the next Calculate, and toggling it
    // changes nothing on the screen.
    Mn_Normalize = Mn_Method->addAction(QStringLiteral("Normalize (leading edge at 0, chord 1)"));
    Mn_Normalize->setObjectName(QStringLiteral("Mn_Normalize"));
    Mn_Normalize->setCheckable(true);
    Mn_TrailingEdgeGap = Mn_Method->addAction(QStringLiteral("Trailing-edge gap…"));
    Mn_TrailingEdgeGap->setObjectName(QStringLiteral("Mn_TrailingEdgeGap"));
    Mn_Chord = Mn_Method->addAction(QStringLiteral("Chord…"));
    Mn_Chord->setObjectName(QStringLiteral("Mn_Chord"));
    // Here the mark tells whether a value is set. A click flips it before the handler runs, and
    // askNumbers puts it right afterwards.
    for (QAction* entry : {Mn_TrailingEdgeGap, Mn_Chord}) {
        entry->setCheckable(true);
    }
    connect(Mn_TrailingEdgeGap, &QAction::triggered, this, &Form_Tavelo7::Mn_TrailingEdgeGap_Click);
    connect(Mn_Chord, &QAction::triggered, this, &Form_Tavelo7::Mn_Chord_Click);
}

// Collects what the controls say at this moment and refuses nothing; Command1_Click passes the
// same text to requestFrom, which can answer with a reason instead.
Request Form_Tavelo7::request() const {
    Request request;
    request.count = pointCountFromText(Text_NI->text().toStdString());
    request.method = Mn_MethodContour->isChecked() ? Method::AlongContour : Method::AlongX;
    request.normalize = Mn_Normalize->isChecked();
    return request;
}

void Form_Tavelo7::Form_Load() {
    Module_Common.Form_Load();
}

// Runs a handler's work and turns an exception into a message box, because an exception must not
// escape from a slot into Qt's event loop. Nothing is rolled back: what the handler changed before
// the throw stays changed.
void Form_Tavelo7::reportFailures(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& failure) {
        dialogs_.message(this, QString::fromStdString(failure.what()));
    } catch (...) {
        dialogs_.message(this, QStringLiteral("An unexpected error occurred."));
    }
}

void Form_Tavelo7::showAirfoil() {
    const CommonState& m = Module_Common;
    Show_Airfoil(m.N, m.X, m.Y, m.NI, m.XI, m.YI);
}

void Form_Tavelo7::updateCaption() {
    QString caption = programCaption;
    if (!shownName_.isEmpty()) {
        caption += QStringLiteral(" - ") + shownName_;
    }
    setWindowTitle(caption);
}

void Form_Tavelo7::Show_Airfoil(double N, const PointTable& X, const PointTable& Y, double NI,
                                const PointTable& XI, const PointTable& YI) {
    {
        // The block is there to end the surface's life. Its painter has to let go of the image
        // before pictureChanged hands the finished picture on.
        ImageSurface surface(Picture_Airfoil->picture(), Picture_Airfoil->background());
        drawAirfoil(surface, Module_Common, N, X, Y, NI, XI, YI);
    }
    Picture_Airfoil->pictureChanged();
    emit airfoilShown();
}

// Returns its failures before anything is stored, so a refused file leaves the previous airfoil,
// its caption and what Save would write as they were.
Status Form_Tavelo7::readAndShow(const QString& path) {
    // Only a regular file: a pipe with no writer would hold the window forever.
    const std::string local = localPath(path);
    if (Status regular = requireRegularFile(local); !regular) {
        return regular;
    }
    Result<Airfoil> read = readAirfoilFile(local);
    if (!read) {
        return read.failure();
    }
    // The reader takes the long exports of CAD programs; the window's point tables hold fewer.
    // Such a file is refused before anything of the state changes.
    if (read->points.size() > PointTable::upper) {
        return Status::failure(local + ": the file holds " + std::to_string(read->points.size()) +
                               " points; the window shows at most " +
                               std::to_string(PointTable::upper) + " (tavelo-respace reads up to " +
                               std::to_string(limits::kMaxInputPoints) + ")");
    }
    // As the read of a file fills the state: the points as read into the new-point set too,
    // all in chord units (a file whose first x is 100 is in percent), and the title is the one
    // a Save before any Calculate writes, over those points.
    // Nothing is finished: the gap and the chord apply from the next Calculate.
    const std::vector<Point> points = pointsInChordUnits(read->points);
    Section shown;
    shown.respacing.worked = Airfoil{read->title, points, read->lines};
    shown.respacing.respaced = Airfoil{read->title, points, {}};
    shown.respacing.count = static_cast<double>(points.size());
    shown.gapped = shown.respacing.respaced;
    shown.written = shown.respacing.respaced;
    // The false says that no chord is set, matching chord.has_value() in Command1_Click: these
    // points are in chord units even when a chord is waiting for the next Calculate.
    const WriteOptions options{shown.respacing.count, false};
    // Moved from only now, since the section above copies its title, points and lines out of it.
    // What is kept are the file's own coordinates, not the converted ones, and Command1_Click
    // respaces from them, so repeated calculations do not build on one another.
    airfoilRead_ = std::move(*read);
    storeShown(std::move(shown), options);
    shownName_ = QFileInfo(path).fileName();
    updateCaption();

    Module_Common.Olcek = 1.0;
    showAirfoil();
    // Command1_Click and saveWith turn the user away until this is set. Coming last, it is not
    // reached when the first drawing throws.
    Module_Common.Loaded = true;
    return Status::success();
}

// Shows the dialog with startName offered, unless given holds a path, which is then opened without
// asking.
void Form_Tavelo7::openWith(const FileDialogKind& kind, const QString& startName,
                            const std::optional<QString>& given) {
    // The one sequence with an error trap: any failure on the way gives one message.
    try {
        CommonDialog1.setFilter(kind.filter);
        CommonDialog1.setDialogTitle(kind.title);
        // The path goes into CommonDialog1 as if it had been chosen there, so a later Open, Save
        // or Export starts from this file too.
        if (given) {
            CommonDialog1.setFileName(*given);
        } else if (!CommonDialog1.ShowOpen(this, startName)) {
            return; // dismissed: nothing read, nothing changed
        }
        const Status opened = readAndShow(CommonDialog1.FileName());
        if (!opened) {
            dialogs_.message(this, openFailed + QStringLiteral("\n\n") +
                                       QString::fromStdString(opened.reason()));
            return;
        }
        // Reached only after the file was read and drawn; a refused file has returned above.
        CommonDialog1.fileDone();
    } catch (const std::exception& failure) {
        // An exception may carry no text, and then the general line stands alone without a blank
        // line after it.
        const QString reason = QString::fromStdString(failure.what());
        dialogs_.message(this, reason.isEmpty() ? openFailed
                                                : openFailed + QStringLiteral("\n\n") + reason);
    } catch (...) {
        dialogs_.message(this, openFailed);
    }
}

void Form_Tavelo7::Mn_Open_Click() {
    openWith(file_dialogs::openDialog, CommonDialog1.FileName());
}

void Form_Tavelo7::Mn_Import_Click() {
    // Starts in the folder of the last file, offering its name only when it goes by one of the
    // names the dialog lists.
    const QString& last = CommonDialog1.FileName();
    openWith(file_dialogs::importDialog, isImportName(last) ? last : QString());
}

void Form_Tavelo7::openFile(const QString& path) {
    openWith(file_dialogs::openDialog, path, path); // no dialog: the file is given
}

void Form_Tavelo7::dragEnterEvent(QDragEnterEvent* event) {
    // An event left unaccepted marks the drag as refused at the pointer, and no drop follows.
    if (droppedFile(event->mimeData())) {
        event->acceptProposedAction();
    }
}

void Form_Tavelo7::dropEvent(QDropEvent* event) {
    // The queued call below captures a copy of this path, because by the time it runs both the
    // event and this variable are gone.
    const std::optional<QString> path = droppedFile(event->mimeData());
    if (!path) {
        return;
    }
    event->acceptProposedAction();
    // Opened once the drop has ended: a message box shown inside it would keep the program the
    // file came from waiting for the drop's answer.
    QMetaObject::invokeMethod(
        this, [this, file = *path] { openFile(file); }, Qt::QueuedConnection);
}

// Replaces everything shown and everything a save would write in one step, for a file just read as
// well as for a calculation. Keeping the two together means that Save writes the section on the
// screen.
void Form_Tavelo7::storeShown(Section shown, WriteOptions options) {
    CommonState& m = Module_Common;
    const std::vector<Point>& worked = shown.respacing.worked.points;
    // The plot gets the points after the gap but before the chord: a chord of 150 changes the
    // numbers written, not the picture.
    const std::vector<Point>& created = shown.gapped.points;
    m.Title = shown.respacing.worked.title;
    m.N = static_cast<double>(worked.size());
    fill(m.X, m.Y, worked);
    m.NI = shown.respacing.count;
    fill(m.XI, m.YI, created);
    m.NewTitle = shown.written.title;
    // Has to come after the fills: worked and created are references into shown, and the move
    // takes their points away.
    shown_ = std::move(shown);
    shownOptions_ = options;
}

void Form_Tavelo7::Command1_Click() {
    reportFailures([this] {
        if (!Module_Common.Loaded || !airfoilRead_) {
            dialogs_.message(this, openFirst);
            return;
        }
        const Request shown = request();
        // Parses the text a second time in order to judge it; unlike request(), this gives a
        // reason that can be shown when the count cannot be used.
        const Result<Request> checked =
            requestFrom(Text_NI->text().toStdString(), shown.method, shown.normalize);
        if (!checked) {
            dialogs_.message(this, QString::fromStdString(checked.reason()));
            return;
        }
        const Request& asked = *checked;
        // The point tables hold 1000 new points; the spacing along the contour makes more,
        // which the tool and Python give.
        if (std::floor(asked.count) > static_cast<double>(PointTable::upper)) {
            // The count is rounded down before it is compared, so 1000.9 passes as 1000 and 1001
            // is refused.
            dialogs_.message(
                this, QString("The point-count text \"%1\" gives %2 new points; the window shows "
                              "at most %3 (the tool and Python make up to %4 along the contour).")
                          .arg(Text_NI->text())
                          .arg(shortNumber(std::floor(asked.count)))
                          .arg(PointTable::upper)
                          .arg(limits::kMostNewPointsAlongContour));
            return;
        }
        // The tool's road: the respacing, then the gap, then the chord.
        Result<Section> section = respaceSection(*airfoilRead_, asked, finishing_);
        // Up to this point nothing shown has changed, so a refusal leaves the old picture, view
        // and section in place.
        if (!section) {
            dialogs_.message(this, windowReason(section.failure()));
            return;
        }
        CommonState& m = Module_Common;
        m.X0 = 0.0;
        m.Y0 = 0.0;
        // Needed beside the setPosition below: a bar already standing at 0 does not move, so its
        // handler would not reset the value.
        m.Olcek = 1.0;
        QString warning;
        if (const PanelCheck check = sectionCheck(asked, *section); isPoorFit(check)) {
            warning = poorFitWarning(check);
        }
        // Like the check above, this reads the section before the next line moves it away.
        const WriteOptions options{section->respacing.count, finishing_.chord.has_value()};
        storeShown(std::move(*section), options);
        // The state already holds the new points here, so a redraw started by one of these
        // handlers shows them. The showAirfoil after them covers the case where neither bar moved.
        HScroll_X0->setPosition(0);    // its Change handler runs here when the bar moves
        HScroll_Olcek->setPosition(0); // likewise
        showAirfoil();
        // Once the new points are drawn, so that the box stands beside the nose it speaks of.
        if (!warning.isEmpty()) {
            dialogs_.message(this, warning);
        }
    });
}

// The sequence shared by Save and Export. formatOf is asked after the dialog closes, because the
// name chosen there may decide the kind of file.
void Form_Tavelo7::saveWith(const FileDialogKind& kind, const QString& startExtension,
                            const std::function<const FileFormat&(const QString&)>& formatOf) {
    reportFailures([&] {
        // Reading a file sets both, so a file can be saved before any calculation; its own points
        // are then written, in chord units.
        if (!Module_Common.Loaded || !shown_) {
            dialogs_.message(this, openFirst); // nothing read: nothing to write
            return;
        }
        CommonDialog1.setFilter(kind.filter);
        CommonDialog1.setDialogTitle(kind.title);
        CommonDialog1.setAskBeforeOverwrite(true);
        if (!CommonDialog1.ShowSave(this,
                                    saveStartPath(CommonDialog1.FileName(), startExtension))) {
            return; // dismissed: nothing written
        }
        const FileFormat& format = formatOf(CommonDialog1.FileName());
        const Status written = writeSection(localPath(CommonDialog1.FileName()), format,
                                            shown_->written, shownOptions_);
        if (!written) {
            dialogs_.message(this, QString::fromStdString(written.reason()));
            return;
        }
        CommonDialog1.fileDone();
        // The file is already written by now: a warning comments on the result and does not stop
        // the save.
        if (const std::optional<std::string> warning = writeWarning(format, shown_->written)) {
            // Recasts the text as a sentence for a message box: "warning: some text" is shown as
            // "Some text."
            QString text = QString::fromStdString(*warning).remove(QStringLiteral("warning: "));
            text[0] = text[0].toUpper();
            dialogs_.message(this, text + QLatin1Char('.'));
        }
    });
}

// Neither offers a file of the other's kind, such as the .dat just imported to Save or the .arf
// just opened to Export: the wrong content under that name would be easy to confirm by accident
// at the overwrite question, and would replace the user's file.
void Form_Tavelo7::Mn_Save_Click() {
    // The function ignores the name it is given, so Save writes the .arf layout whatever extension
    // the user types.
    saveWith(file_dialogs::saveDialog, file_dialogs::saveDialog.extension,
             [](const QString&) -> const FileFormat& { return arfFormat(); });
}

// Export writes the kind of the name chosen: .dat, .csv, .dxf or .svg (or .arf, typed), and a
// name of no kind written as a Selig file, as it always did. It offers the extension of the
// last file when Export writes that kind, so that a second export of a CSV offers a CSV.
void Form_Tavelo7::Mn_Export_Click() {
    const QString& last = CommonDialog1.FileName();
    const FileFormat* lastFormat = formatOfName(localPath(last));
    const std::vector<const FileFormat*> formats = file_dialogs::exportFormats();
    // Formats are compared by address, not by content, so this relies on both sides pointing into
    // the same format table.
    const bool exported = lastFormat != nullptr &&
                          std::find(formats.begin(), formats.end(), lastFormat) != formats.end();
    // After foil.csv the dialog offers .csv again. After foil.arf, a kind exportFormats leaves
    // out, it falls back to the dialog's own extension.
    const QString start =
        exported ? QString::fromUtf8(lastFormat->extension.data(),
                                     static_cast<qsizetype>(lastFormat->extension.size()))
                 : file_dialogs::exportDialog.extension;
    saveWith(file_dialogs::exportDialog, start, [](const QString& name) -> const FileFormat& {
        // Decides again from the name finally chosen, which may differ from the one offered. A
        // known kind that cannot be written is treated like an unknown one.
        const FileFormat* format = formatOfName(localPath(name));
        return format != nullptr && format->written() ? *format : *formatNamed("dat");
    });
}

// Takes the current values in numbers and leaves the answer there. Dismissing the box or giving a
// refused answer leaves them untouched, and an empty answer clears them, so the callers can store
// the result back without asking which of these happened.
void Form_Tavelo7::askNumbers(QAction* entry, const QString& label, std::vector<double>& numbers,
                              std::size_t most,
                              const std::function<Status(const std::vector<double>&)>& check) {
    reportFailures([&] {
        // text() returns a copy, so the menu entry itself keeps its ellipsis.
        const QString title = entry->text().remove(QStringLiteral("…"));
        QStringList offered;
        for (const double number : numbers) {
            QString text = QString::fromStdString(formatGeneral(number));
            offered << text.replace(QLatin1Char('.'), QLocale().decimalPoint());
        }
        const std::optional<QString> answer =
            dialogs_.askText(this, title, label, offered.join(QLatin1Char(' ')));
        if (answer) {
            // Only spaces separate numbers, since a comma may be the decimal point: "0,01 0,8" is
            // two numbers in such a locale. Skipping empty parts lets extra spaces pass.
            const QStringList words = answer->split(QLatin1Char(' '), Qt::SkipEmptyParts);
            std::vector<double> typed;
            QString refusal;
            for (const QString& word : words) {
                if (const std::optional<double> number = typedNumber(word)) {
                    typed.push_back(*number);
                } else {
                    refusal = QStringLiteral("\"%1\" is not a number").arg(word);
                    break;
                }
            }
            if (refusal.isEmpty() && typed.size() > most) {
                refusal = QStringLiteral("\"%1\" holds more than %2")
                              .arg(answer->trimmed(), most == 1 ? QStringLiteral("one number")
                                                                : QStringLiteral("two numbers"));
            }
            // The check sees at least one number and no more than most, which is what allows the
            // callers' lambdas to read typed[0] without testing the size.
            if (refusal.isEmpty() && !typed.empty()) {
                if (const Status checked = check(typed); !checked) {
                    refusal = QString::fromStdString(checked.reason());
                }
            }
            if (refusal.isEmpty()) {
                numbers = typed; // none clears it
            } else {
                dialogs_.message(this, refusal);
            }
        }
        entry->setChecked(!numbers.empty()); // a click toggled it: it shows what is set
    });
}

// The gap, and after it the blending distance when it is not XFOIL's default.
void Form_Tavelo7::Mn_TrailingEdgeGap_Click() {
    std::vector<double> numbers;
    if (const std::optional<TrailingEdgeGap>& gap = finishing_.trailingEdgeGap) {
        numbers.push_back(gap->gap);
        // An exact comparison is enough, because an omitted distance is stored as this very
        // constant. A gap of 0.01 with the default blend is offered as one number, and confirming
        // it unchanged gives the default again.
        if (gap->blend != kDefaultTrailingEdgeBlend) {
            numbers.push_back(gap->blend);
        }
    }
    askNumbers(Mn_TrailingEdgeGap,
               QStringLiteral("The distance between the first and the last new point, in chords "
                              "(0 closes the trailing edge), and if you like XFOIL's blending "
                              "distance, 0 to 1 (0.8 unless given); empty leaves the edge as it "
                              "is:"),
               numbers, 2, [](const std::vector<double>& typed) {
                   return checkTrailingEdgeGap(
                       {typed[0], typed.size() > 1 ? typed[1] : kDefaultTrailingEdgeBlend});
               });
    // After a dismissed or refused answer numbers still holds the old setting, so this stores the
    // same gap again.
    if (numbers.empty()) {
        finishing_.trailingEdgeGap.reset();
    } else {
        finishing_.trailingEdgeGap = TrailingEdgeGap{
            numbers[0], numbers.size() > 1 ? numbers[1] : kDefaultTrailingEdgeBlend};
    }
}

void Form_Tavelo7::Mn_Chord_Click() {
    std::vector<double> numbers;
    if (finishing_.chord) {
        numbers.push_back(*finishing_.chord);
    }
    askNumbers(Mn_Chord,
               QStringLiteral("The chord the new points are written at, 150 for 150 mm (empty "
                              "writes them in chords):"),
               numbers, 1, [](const std::vector<double>& typed) { return checkChord(typed[0]); });
    // Nothing is recalculated here. Until the next Calculate, Save and Export go on writing the
    // section made with the earlier settings.
    finishing_.chord = numbers.empty() ? std::nullopt : std::optional<double>(numbers[0]);
}

void Form_Tavelo7::Mn_About_Click() {
    reportFailures([] { Form_About::Show(); });
}

void Form_Tavelo7::HScroll_Olcek_Change() {
    reportFailures([this] {
        // Five steps of the bar add 1 to the magnification: position 5 gives 2.
        const double s = magnificationAt(HScroll_Olcek->position());
        Module_Common.Olcek = s;
        Text_Scale->setText(scaleText(s));
        showAirfoil();
    });
}

void Form_Tavelo7::HScroll_X0_Change() {
    reportFailures([this] {
        // The bar counts in tenths: position 5 shifts the view by 0.5, and its ends at -50 and 50
        // stand for -5 and 5.
        Module_Common.X0 = HScroll_X0->position() / 10.0;
        showAirfoil();
    });
}

void Form_Tavelo7::VScroll_Y0_Change() {
    reportFailures([this] {
        // A vertical bar counts downward, hence the minus sign: position 5 gives -0.5, and the
        // upper end at -20 gives 2.
        Module_Common.Y0 = -(VScroll_Y0->position() / 10.0);
        showAirfoil();
    });
}

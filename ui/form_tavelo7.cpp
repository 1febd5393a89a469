#include "ui/form_tavelo7.h"

#include "core/airfoil_file.h"
#include "core/dat_file.h"
#include "core/input_file.h"
#include "core/number_format.h"
#include "respacing/respace_options.h"
#include "respacing/along_x/respacing_run.h"
#include "ui/airfoil_plot.h"
#include "ui/drawing_surface.h"
#include "ui/font_fit.h"
#include "ui/form_about.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <exception>
#include <stdexcept>

namespace {
const QColor clientBackground{192, 192, 192};

const QString openFailed = QStringLiteral("Hata oluştu");

// The dialogs match the patterns in any case (QtUserDialogs), so *.dat lists the upper-case
// names of the airfoil databases, such as TSAGI_R3A.DAT.
const QString openFilter = QStringLiteral("*.arf|*.arf");
const QString importFilter = QStringLiteral("*.dat|*.dat");
const QString exportFilter = QStringLiteral("*.dat|*.dat|");

bool isDatName(const QString& path) {
    return path.endsWith(QStringLiteral(".dat"), Qt::CaseInsensitive);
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
    return QFile::encodeName(path).toStdString();
}

template <typename Control>
Control* place(Control* control, const char* name, int left, int top, int width, int height) {
    control->setObjectName(QLatin1String(name));
    control->setGeometry(left, top, width, height);
    return control;
}
} // namespace

double magnificationAt(int position) {
    const double v = position;
    double s = 1.0 + v / 5.0;
    if (s == 0.0) {
        s = 1.0 + (v + 1.0) / 5.0;
    }
    return s;
}

QString exportStartPath(const QString& path) {
    const QString dat = QStringLiteral(".dat");
    if (path.isEmpty() || path.endsWith(dat, Qt::CaseInsensitive)) {
        return path;
    }
    const qsizetype nameStart = path.lastIndexOf(QLatin1Char('/')) + 1;
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot > nameStart) {
        return path.left(dot) + dat;
    }
    return path + dat;
}

QString scaleText(double magnification) {
    QString text = QString::fromStdString(formatGeneral(magnification));
    text.replace(QLatin1Char('.'), QLocale().decimalPoint());
    return text;
}

Form_Tavelo7::Form_Tavelo7(UserDialogs& dialogs, QWidget* parent)
    : QMainWindow(parent), dialogs_(dialogs), CommonDialog1(dialogs) {
    setObjectName(QStringLiteral("Form_Tavelo7"));
    setWindowTitle(QStringLiteral("Tavelo - Respacing airfoil coordinates"));

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    QPalette palette = client->palette();
    palette.setColor(QPalette::Window, clientBackground);
    client->setPalette(palette);
    client->setAutoFillBackground(true);
    setCentralWidget(client);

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
    Picture_Airfoil->setFocusPolicy(Qt::StrongFocus);
    VScroll_Y0 = place(new ScrollBar(Qt::Vertical, {-20, 20, 1, 5, 0}, client), "VScroll_Y0", 816,
                       24, 17, 201);
    HScroll_X0 = place(new ScrollBar(Qt::Horizontal, {-50, 50, 1, 5, 0}, client), "HScroll_X0", 16,
                       224, 817, 17);

    Frame1 = place(new QFrame(client), "Frame1", 304, 256, 233, 49);
    Frame1->setFrameStyle(QFrame::Box | QFrame::Sunken);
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
    client->setFont(font);

    QWidget::setTabOrder(Picture_Airfoil, Command1);
    QWidget::setTabOrder(Command1, Text_NI);
    QWidget::setTabOrder(Text_NI, HScroll_X0);
    QWidget::setTabOrder(HScroll_X0, VScroll_Y0);
    QWidget::setTabOrder(VScroll_Y0, HScroll_Olcek);
    QWidget::setTabOrder(HScroll_Olcek, Text_Scale);
    Picture_Airfoil->setFocus(); // the first of the order has the focus when the window opens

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
    Mn_Export = Mn_File->addAction(QStringLiteral("Export .dat…"));
    Mn_Export->setObjectName(QStringLiteral("Mn_Export"));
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
    connect(Text_NI, &QLineEdit::returnPressed, this, &Form_Tavelo7::Command1_Click);
}

void Form_Tavelo7::acceptFileDrops() {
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
    auto* methods = new QActionGroup(Mn_Method);
    for (QAction* method : {Mn_MethodX, Mn_MethodContour}) {
        method->setCheckable(true);
        methods->addAction(method);
    }
    Mn_MethodX->setChecked(true);
    Mn_Method->addSeparator();
    Mn_Normalize = Mn_Method->addAction(QStringLiteral("Normalize (leading edge at 0, chord 1)"));
    Mn_Normalize->setObjectName(QStringLiteral("Mn_Normalize"));
    Mn_Normalize->setCheckable(true);
}

RespaceOptions Form_Tavelo7::respaceOptions() const {
    RespaceOptions options;
    options.method =
        Mn_MethodContour->isChecked() ? RespacingMethod::AlongContour : RespacingMethod::AlongX;
    options.normalize = Mn_Normalize->isChecked();
    return options;
}

void Form_Tavelo7::Form_Load() {
    Module_Common::Form_Load();
}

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
    using namespace Module_Common;
    Show_Airfoil(N, X, Y, NI, XI, YI);
}

void Form_Tavelo7::Show_Airfoil(double N, const PointTable& X, const PointTable& Y, double NI,
                                const PointTable& XI, const PointTable& YI) {
    {
        ImageSurface surface(Picture_Airfoil->picture(), Picture_Airfoil->background());
        drawAirfoil(surface, N, X, Y, NI, XI, YI);
    }
    Picture_Airfoil->pictureChanged();
    emit airfoilShown();
}

void Form_Tavelo7::openWith(const QString& filter, const QString& startName, FileReader read,
                            bool withReason, const std::optional<QString>& given) {
    // The one sequence with an error trap: any failure on the way gives one message.
    try {
        CommonDialog1.setFilter(filter);
        if (given) {
            CommonDialog1.setFileName(*given);
        } else if (!CommonDialog1.ShowOpen(this, startName)) {
            return; // dismissed: nothing read, nothing changed
        }
        // Only a regular file: a pipe with no writer would hold the window forever.
        const std::string path = localPath(CommonDialog1.FileName());
        Status status = requireRegularFile(path);
        if (status) {
            status = read(path);
        }
        if (!status) {
            throw std::runtime_error(status.reason());
        }
        Module_Common::Olcek = 1.0;
        showAirfoil();
        Module_Common::Loaded = true;
        CommonDialog1.fileDone();
    } catch (const std::exception& failure) {
        const QString reason = QString::fromStdString(failure.what());
        dialogs_.message(this, withReason && !reason.isEmpty()
                                   ? openFailed + QStringLiteral("\n\n") + reason
                                   : openFailed);
    } catch (...) {
        dialogs_.message(this, openFailed);
    }
}

void Form_Tavelo7::Mn_Open_Click() {
    openWith(openFilter, CommonDialog1.FileName(), &Read_Airfoil, false);
}

void Form_Tavelo7::Mn_Import_Click() {
    // Starts in the folder of the last file, offering its name only when it is a .dat file.
    const QString& last = CommonDialog1.FileName();
    openWith(importFilter, isDatName(last) ? last : QString(), &Read_Dat, true);
}

void Form_Tavelo7::openFile(const QString& path) {
    if (path.endsWith(QStringLiteral(".arf"), Qt::CaseInsensitive)) {
        openWith(openFilter, path, &Read_Airfoil, false, path);
    } else {
        openWith(importFilter, path, &Read_Dat, true, path);
    }
}

void Form_Tavelo7::dragEnterEvent(QDragEnterEvent* event) {
    if (droppedFile(event->mimeData())) {
        event->acceptProposedAction();
    }
}

void Form_Tavelo7::dropEvent(QDropEvent* event) {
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

void Form_Tavelo7::Command1_Click() {
    reportFailures([this] {
        const RunResult run = Run_RespacingWith(respaceOptions(), Text_NI->text().toStdString());
        if (run.outcome != RunOutcome::Done) {
            dialogs_.message(this, QString::fromStdString(run.message));
            return;
        }
        HScroll_X0->setPosition(0);    // its Change handler runs here when the bar moves
        HScroll_Olcek->setPosition(0); // likewise
        showAirfoil();
    });
}

void Form_Tavelo7::saveWith(const QString& filter, const QString& startPath, FileWriter write) {
    reportFailures([&] {
        CommonDialog1.setFilter(filter);
        CommonDialog1.setAskBeforeOverwrite(true);
        if (!CommonDialog1.ShowSave(this, startPath)) {
            return; // dismissed: nothing written
        }
        const Status written = write(localPath(CommonDialog1.FileName()));
        if (!written) {
            dialogs_.message(this, QString::fromStdString(written.reason()));
            return;
        }
        CommonDialog1.fileDone();
    });
}

void Form_Tavelo7::Mn_Save_Click() {
    saveWith(QStringLiteral("*.arf|*.arf|"), CommonDialog1.FileName(), &Write_Airfoil);
}

void Form_Tavelo7::Mn_Export_Click() {
    // Never offers the .arf just opened or saved: Selig content under that name would be easy to
    // confirm by accident at the overwrite question.
    saveWith(exportFilter, exportStartPath(CommonDialog1.FileName()), &Write_Selig);
}

void Form_Tavelo7::Mn_About_Click() {
    reportFailures([] { Form_About::Show(); });
}

void Form_Tavelo7::HScroll_Olcek_Change() {
    reportFailures([this] {
        const double s = magnificationAt(HScroll_Olcek->position());
        Module_Common::Olcek = s;
        Text_Scale->setText(scaleText(s));
        showAirfoil();
    });
}

void Form_Tavelo7::HScroll_X0_Change() {
    reportFailures([this] {
        Module_Common::X0 = HScroll_X0->position() / 10.0;
        showAirfoil();
    });
}

void Form_Tavelo7::VScroll_Y0_Change() {
    reportFailures([this] {
        Module_Common::Y0 = -(VScroll_Y0->position() / 10.0);
        showAirfoil();
    });
}

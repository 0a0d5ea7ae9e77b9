/*
 * Builds the fixed-layout main window and connects it to the document intake and the batch run,
 * which both get the list, the pointer accessors and the wrapped message loop. Button clicks and
 * drops run their handlers through runUntilWindowCloses, so closing the window, which marks loop_
 * closed, ends any handler that yields. Form_Load runs after construction: it applies the skin,
 * loads the hand pointer, restores the two mode settings and checks the word processor. The
 * pointer code any part sets is copied onto controls that have pointers of their own, and those
 * pointers come back when the code returns to the default.
 */
#include "form1.h"

#include "app/mainwindow/application_title.h"
#include "app/mainwindow/frame_style.h"
#include "app/mainwindow/pointer_image.h"
#include "app/mainwindow/skin.h"
#include "doclist/file_system.h"
#include "doclist/sample_files.h"
#include "engine/word_availability.h"
#include "platform/twips.h"
#include "services/error_trap.h"
#include "services/location_tags.h"
#include "services/settings_store.h"

#include <QCloseEvent>
#include <QFont>
#include <QGroupBox>
#include <QHeaderView>
#include <QIcon>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

namespace app {

namespace {

using platform::pointer::Custom;
using platform::pointer::Default;
using platform::pointer::Hourglass;

// Appended to the program folder, so the folder is expected without a trailing separator.
const QString HandPointerFile = QStringLiteral("/HAND-M.CUR");
const QString ProductIcon = QStringLiteral(":/vandrel/vandrel.png");
const QString ColumnHeader = QStringLiteral(" Word File(s)");
// Applied in Form_Load once the single column exists; the list is 7800 twips wide, so the column
// nearly fills it.
constexpr int ColumnWidthTwips = 7000;
const QString ListToolTip = QStringLiteral(
    "Drag and drop files here. Double-click item to remove it. Move | line to right and out of "
    "window to reveal full names.");

// The mode buttons have no trap of their own; their failures are reported like any handler's.
const QString Option1ClickTag = QStringLiteral("Vandrel2021/08/31.Form1.Option1_Click");
const QString Option2ClickTag = QStringLiteral("Vandrel2021/08/31.Form1.Option2_Click");

// Buttons use 11.25 points; the window and the list use 9.
QFont arialBold(qreal points) {
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(true);
    return font;
}

void setButtonColours(QWidget& button) {
    QPalette palette = button.palette();
    palette.setColor(QPalette::Button, Qt::white);
    button.setPalette(palette);
}

// A selected state read from the settings; an exclusive group refuses to clear its selected
// button, but two stored False values must leave neither selected.
void setSelected(QRadioButton& option, bool selected) {
    if (selected) {
        option.setChecked(true);
        return;
    }
    // With auto-exclusivity off for a moment, setChecked(false) takes effect; turning it back on
    // keeps user clicks exclusive.
    option.setAutoExclusive(false);
    option.setChecked(false);
    option.setAutoExclusive(true);
}

// Goes through the automation Variant's text form, which Form_Load reads back with
// Variant::toBool.
QString stateText(const QRadioButton& option) {
    return automation::Variant(option.isChecked()).toText();
}

// Drops reach the intake through here, so a drop whose folder scan is yielding when the
// window closes just ends.
class DropsUntilWindowCloses : public doclist::ListDropHandler {
public:
    // Holds a reference only; Form1 declares intake_ before drops_, so the intake is destroyed
    // after this handler.
    explicit DropsUntilWindowCloses(doclist::ListDropHandler& intake) : intake_(intake) {}

    // Drag-over is forwarded unwrapped; only the drop is wrapped, because only the drop may scan a
    // folder and yield.
    int ListView1_OLEDragOver(const QMimeData& data, int proposed) override {
        return intake_.ListView1_OLEDragOver(data, proposed);
    }
    void ListView1_OLEDragDrop(const QMimeData& data) override {
        runUntilWindowCloses([&] { intake_.ListView1_OLEDragDrop(data); });
    }

private:
    doclist::ListDropHandler& intake_;
};

} // namespace

QString HelpText() {
    // Carriage return plus line feed, with a blank line between the paragraphs, and the contact
    // page last.
    const QString lineBreak = QStringLiteral("\r\n");
    return QStringLiteral("Lines must be identical when looking for duplicates.") + lineBreak +
           lineBreak +
           QStringLiteral("For example, if one line has a space at the end of it and the other "
                          "line does not then a duplicate will not be found.") +
           lineBreak + lineBreak + QStringLiteral("Questions? Please contact Team Marlowind at ") +
           ContactPage;
}

Form1::Form1(Form1Services services)
    : QWidget(nullptr), services_(std::move(services)), loop_(services_.loop) {
    setObjectName(QStringLiteral("Form1"));
    // Where Arial is missing, fontconfig or this list picks a face of the same metrics.
    QFont::insertSubstitutions(QStringLiteral("Arial"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo")});
    // Must come before connectIntake and the BatchRun, which both take ListView1 by reference and
    // use the buttons and Option1.
    createControls();
    connectIntake();
    // The mode is read when the run asks for it, so a later click on Option2 changes the next run.
    run_ = std::make_unique<engine::BatchRun>(
        engine::BatchRunHooks{*ListView1, [this] { return Option1->isChecked(); },
                              [this](int code) { setMousePointer(code); }, services_.dialogs, loop_,
                              services_.registry, services_.prepareFiles});
}

Form1::~Form1() = default;

// ---------------------------------------------------------------------------------------------
// Layout

void Form1::place(QWidget& control, const QRect& twips) {
    // A twip is 1/1440 inch; at 96 dots per inch, 15 twips make a pixel, so the 120-twip margin
    // becomes 8 pixels.
    control.setGeometry(platform::twipsToPixels(twips, logicalDpiX(), logicalDpiY()));
}

QPushButton* Form1::createPushButton(const char* name, const QString& caption, const QRect& twips,
                                     void (Form1::*handler)()) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(QLatin1String(name));
    button->setFont(arialBold(11.25));
    setButtonColours(*button);
    button->setAutoDefault(false);
    // Without mouse tracking, moves with no button held never reach eventFilter, and the hand
    // pointer would never show.
    button->setMouseTracking(true);
    button->installEventFilter(this);
    place(*button, twips);
    if (handler)
        connect(button, &QPushButton::clicked, this, handler);
    return button;
}

void Form1::createControls() {
    setFont(arialBold(9));
    setBackColor(*this, Qt::white);
    setMouseTracking(true);
    // The size is fixed at 8040 by 6105 twips, converted like every control.
    setFixedSize(
        platform::twipsToPixels(QRect(0, 0, 8040, 6105), logicalDpiX(), logicalDpiY()).size());

    PushButton5 = createPushButton("PushButton5", QStringLiteral("Help"), {120, 120, 7800, 405},
                                   &Form1::PushButton5_Click);

    // The list reads and sets the window's pointer code through these accessors, so its pointer
    // changes follow the same covering rules.
    ListView1 = new doclist::ListView1({[this] { return MousePointer(); },
                                        [this](int code) { setMousePointer(code); },
                                        services_.programFolder, services_.screenPointer},
                                       this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setFont(arialBold(9));
    ListView1->setToolTip(ListToolTip);
    place(*ListView1, {120, 630, 7800, 2535});

    PushButton1 = createPushButton("PushButton1", QStringLiteral("Add Word File(s)"),
                                   {120, 3250, 3840, 405}, nullptr);
    PushButton4 = createPushButton("PushButton4", QStringLiteral("Add All Word Files In Folder"),
                                   {4080, 3250, 3840, 405}, nullptr);
    PushButton3 = createPushButton("PushButton3", QStringLiteral("Clear List"),
                                   {120, 3760, 3840, 405}, nullptr);
    PushButton6 = createPushButton("PushButton6", QStringLiteral("Load Sample/Example Files"),
                                   {4080, 3760, 3840, 405}, nullptr);

    Frame1 = new QGroupBox(QStringLiteral("Removal Options"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    setBackColor(*Frame1, Qt::white);
    auto* frameStyle = new FrameStyle;
    // QWidget::setStyle does not take ownership, so parenting to the frame deletes the style with
    // it.
    frameStyle->setParent(Frame1);
    Frame1->setStyle(frameStyle);
    Frame1->setMouseTracking(true);
    Frame1->installEventFilter(this);
    place(*Frame1, {120, 4245, 7800, 690});
    Option1 = new QRadioButton(QStringLiteral("Remove Duplicate Lines"), Frame1);
    Option1->setObjectName(QStringLiteral("Option1"));
    place(*Option1, {240, 300, 2415, 255});
    // Starts in line mode; Form_Load may change this from the stored settings.
    Option1->setChecked(true);
    Option2 = new QRadioButton(QStringLiteral("Remove Duplicate Words"), Frame1);
    Option2->setObjectName(QStringLiteral("Option2"));
    place(*Option2, {2880, 300, 2535, 255});
    for (QRadioButton* option : {Option1, Option2}) {
        setBackColor(*option, Qt::white);
        // Both buttons report toggles, so the tab stop follows either one being selected or
        // cleared.
        connect(option, &QRadioButton::toggled, this, &Form1::updateModeTabStop);
    }
    // Sets the tab stops for the starting state, since setChecked ran before the connections
    // existed.
    updateModeTabStop();
    // clicked fires only on user action, not on setChecked, so restoring the settings in Form_Load
    // writes nothing back.
    connect(Option1, &QRadioButton::clicked, this, &Form1::Option1_Click);
    connect(Option2, &QRadioButton::clicked, this, &Form1::Option2_Click);

    PushButton2 = createPushButton("PushButton2", QStringLiteral("Start Removing Duplicates"),
                                   {120, 5055, 7800, 405}, &Form1::PushButton2_Click);

    // No code moves the bar: it shows its first state for the life of the window.
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setFormat(QStringLiteral("Progress Bar"));
    ProgressBar1->setTextVisible(false);
    setBackColor(*ProgressBar1, Qt::white);
    place(*ProgressBar1, {120, 5580, 7800, 405});

    QWidget* tabOrder[] = {ListView1,   ProgressBar1, Frame1,      Option2,
                           Option1,     PushButton1,  PushButton4, PushButton2,
                           PushButton5, PushButton3,  PushButton6};
    // Starts at 1 so each control is chained after the one before it: ListView1, then
    // ProgressBar1, through to PushButton6.
    for (std::size_t i = 1; i < std::size(tabOrder); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
    ListView1->setFocus();
}

void Form1::connectIntake() {
    // The intake gets loop_ rather than the raw loop, so its yields throw WindowClosed once the
    // window has closed.
    intake_ = std::make_unique<doclist::DocumentIntake>(doclist::IntakeHooks{
        *ListView1, [this] { return MousePointer(); }, [this](int code) { setMousePointer(code); },
        services_.programFolder, services_.dialogs, loop_});
    drops_ = std::make_unique<DropsUntilWindowCloses>(*intake_);
    ListView1->setDropHandler(drops_.get());
    // Each click runs the intake's member handler through runUntilWindowCloses, and the intake is
    // looked up when the click happens.
    const auto handle = [this](QPushButton* button, void (doclist::DocumentIntake::*handler)()) {
        connect(button, &QPushButton::clicked, this,
                [this, handler] { runUntilWindowCloses([&] { (intake_.get()->*handler)(); }); });
    };
    handle(PushButton1, &doclist::DocumentIntake::PushButton1_Click);
    handle(PushButton3, &doclist::DocumentIntake::PushButton3_Click);
    handle(PushButton4, &doclist::DocumentIntake::PushButton4_Click);
    handle(PushButton6, &doclist::DocumentIntake::PushButton6_Click);
}

// ---------------------------------------------------------------------------------------------
// Start-up and closing

StartUp Form1::Form_Load() {
    // Every step runs under this trap with its own number, which tags where a failure happened.
    ErrorTrap trap(tags::FormLoad, services_.dialogs);
    trap.step(100, [&] { ApplySkin(*this, services_.programFolder); });
    const QString handFile = services_.programFolder + HandPointerFile;
    bool handMissing = false;
    trap.step(104, [&] { handMissing = !doclist::PathExists(handFile); });
    // When the hand file is missing, MouseIcon stays empty and the Custom code shows the arrow.
    if (!handMissing)
        trap.step(106, [&] { MouseIcon = LoadPointerImage(handFile); });
    trap.step(108, [&] { doclist::RefreshSampleList(services_.programFolder, loop_); });
    trap.step(126, [&] { setWindowTitle(ProductName); });
    trap.step(126, [&] { setWindowIcon(QIcon(ProductIcon)); });
    trap.step(126, [&] { services_.dialogs.setDefaultTitle(ApplicationTitle(ProductName)); });
    trap.step(128, [&] { ListView1->addColumn(ColumnHeader); });
    trap.step(130, [&] { ListView1->setColumnWidthTwips(ColumnWidthTwips); });
    trap.step(132, [&] {
        // A missing setting defaults to 1, which selects Option1; Option2 defaults to 0 and is
        // left cleared.
        setSelected(
            *Option1,
            automation::Variant(ReadSetting(QStringLiteral("Option1"), std::int16_t{1})).toBool());
    });
    trap.step(134, [&] {
        setSelected(
            *Option2,
            automation::Variant(ReadSetting(QStringLiteral("Option2"), std::int16_t{0})).toBool());
    });
    // Starts as Available, so the window is refused only when the check returns something else.
    auto check = engine::WordCheck::Available;
    trap.step(136,
              [&] { check = engine::CheckWordAvailable(services_.dialogs, services_.registry); });
    return check == engine::WordCheck::Available ? StartUp::ShowWindow : StartUp::EndProgram;
}

void Form1::closeEvent(QCloseEvent* event) {
    // Any handler now yielding throws WindowClosed at its next yield, and runUntilWindowCloses
    // ends it quietly.
    loop_.windowClosed();
    event->accept();
}

// ---------------------------------------------------------------------------------------------
// Handlers

void Form1::PushButton2_Click() {
    runUntilWindowCloses([&] { run_->PushButton2_Click(); });
}

void Form1::PushButton5_Click() {
    ErrorTrap trap(tags::PushButton5Click, services_.dialogs);
    trap.step(100, [&] { services_.dialogs.messageBox(HelpText(), platform::style::OkOnly); });
}

void Form1::Option1_Click() {
    // The two handlers differ only in the location tag; each writes both settings.
    writeModeSettings(Option1ClickTag);
}

void Form1::Option2_Click() {
    writeModeSettings(Option2ClickTag);
}

// Tab stops once in the group of mode buttons, as in the desktop's own option groups: at the
// selected one, or at the first in tab order when none is; the arrow keys move within.
void Form1::updateModeTabStop() {
    // Example: with Option1 selected, only Option1 takes Tab. With neither selected, Option2 takes
    // it, because Option2 comes before Option1 in the tab chain.
    const bool noneSelected = !Option1->isChecked() && !Option2->isChecked();
    Option1->setFocusPolicy(Option1->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
    Option2->setFocusPolicy(Option2->isChecked() || noneSelected ? Qt::StrongFocus
                                                                 : Qt::ClickFocus);
}

void Form1::writeModeSettings(const QString& locationTag) {
    ErrorTrap trap(locationTag, services_.dialogs);
    // Both states are written on each click, so the stored pair always matches the buttons.
    trap.step(100, [&] { WriteSetting(QStringLiteral("Option1"), stateText(*Option1)); });
    trap.step(102, [&] { WriteSetting(QStringLiteral("Option2"), stateText(*Option2)); });
}

// ---------------------------------------------------------------------------------------------
// Pointer

void Form1::setMousePointer(int code) {
    mousePointer_ = code;
    // The default clears the window's own pointer so it inherits one again, then gives the
    // controls theirs back.
    if (code == Default) {
        unsetCursor();
        uncoverOwnPointers();
        return;
    }
    // Any code other than hourglass, or Custom with a loaded hand, gets the arrow, including
    // Custom when the hand file was absent.
    const QCursor look = code == Hourglass             ? QCursor(Qt::WaitCursor)
                         : code == Custom && MouseIcon ? *MouseIcon
                                                       : QCursor(Qt::ArrowCursor);
    setCursor(look);
    coverOwnPointers(look);
}

namespace {

bool sameLook(const QCursor& a, const QCursor& b) {
    // Shapes alone cannot tell two bitmap pointers apart, so for those the pixmap cache keys must
    // match as well.
    return a.shape() == b.shape() &&
           (a.shape() != Qt::BitmapCursor || a.pixmap().cacheKey() == b.pixmap().cacheKey());
}

} // namespace

// The window's pointer covers its controls too: a control with a pointer of its own (the list
// after a drag) shows the window's until it is the default again.
void Form1::coverOwnPointers(const QCursor& look) {
    // The snapshot is taken only on the first cover since the last uncover; a later one, such as
    // hourglass then hand, would record the covering look as the control's own.
    if (covered_.empty())
        for (QWidget* control : findChildren<QWidget*>())
            if (control->testAttribute(Qt::WA_SetCursor))
                covered_.push_back({control, control->cursor()});
    for (const CoveredPointer& covered : covered_)
        if (covered.control)
            covered.control->setCursor(look);
    coveringLook_ = look;
}

// Gives the controls their own pointers back, unless one chose another in the meantime.
void Form1::uncoverOwnPointers() {
    // A control whose pointer no longer matches the covering look has set its own since, and keeps
    // it.
    for (const CoveredPointer& covered : covered_)
        if (covered.control && sameLook(covered.control->cursor(), coveringLook_))
            covered.control->setCursor(covered.own);
    // Emptied so the next cover takes a fresh snapshot.
    covered_.clear();
}

void Form1::hover(int code) {
    // While the hourglass shows, hovering changes nothing, so the busy pointer holds until the
    // code that set it resets it.
    if (mousePointer_ != Hourglass)
        setMousePointer(code);
}

// A move over a control without a pointer handler (an option button, the progress bar) is
// passed on to the frame or the window; only a move over their own area counts there.
bool Form1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseMove) {
        const QPoint position = static_cast<QMouseEvent*>(event)->position().toPoint();
        // childAt is relative to the frame, so moves over an option button inside it are ignored
        // here.
        if (watched == Frame1 && !Frame1->childAt(position))
            hover(Default);
        else if (qobject_cast<QPushButton*>(watched))
            hover(Custom);
    }
    // The event always continues to the watched control; the filter only adjusts the pointer.
    return QWidget::eventFilter(watched, event);
}

void Form1::mouseMoveEvent(QMouseEvent* event) {
    // Only moves over the bare window reset the pointer; moves over a child are handled by the
    // child or the filter.
    if (!childAt(event->position().toPoint()))
        hover(Default);
    QWidget::mouseMoveEvent(event);
}

} // namespace app

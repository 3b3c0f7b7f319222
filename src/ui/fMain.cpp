#include "ui/fMain.h"

#include "toolkit/Dialogs.h"
#include "ui/thumbnails/AppIcon.h"
#include "ui/thumbnails/ThumbnailPicture.h"
#include "ui/thumbnails/Thumbnails.h"

TfrmMain *frmMain = nullptr;

namespace {

using ThumbnailPicture::kSize;

// Where the window was laid out: its bounds whenever it is neither full
// screen nor maximised, and the launcher panel's size until the first resize.
constexpr QRect kDesignBounds(324, 122, 812, 584);
// The block of headings and thumbnails inside the launcher panel, and the
// exit picture, whose place FormResize works out anew at every size.
constexpr QRect kControlBounds(10, 10, 685, 434);
constexpr QRect kExitDesignBounds(756, 528, kSize, kSize);
// The gap between the exit picture and the window's bottom and right edges.
constexpr int kExitMargin = 8;
// The blue asterisk beside the box test's description: fixed size, centred.
constexpr QRect kInformationBounds(670, 212, 15, 18);
// Label fonts in pixels: the text test's placeholders, the launcher's
// headings and description, the asterisk.
constexpr int kTextLabelFontHeight = 15;
constexpr int kLauncherFontHeight = 15;
constexpr int kInformationFontHeight = 16;

using Handler = void (TfrmMain::*)(QObject *);

// The text test's labels: children of the window, hidden until the test shows them.
struct TextLabelRow {
    TLabel *TfrmMain::*member;
    const char *name;
    int left, top;
    TAlignment alignment;
};

constexpr TextLabelRow kTextLabels[] = {
    {&TfrmMain::lblBottomLeft, "lblBottomLeft", 0, 80, TAlignment::taLeftJustify},
    {&TfrmMain::lblTopRight, "lblTopRight", 104, 0, TAlignment::taRightJustify},
    {&TfrmMain::lblBottomRight, "lblBottomRight", 106, 72, TAlignment::taRightJustify},
    {&TfrmMain::lblCenter, "lblCenter", 50, 35, TAlignment::taCenter},
    {&TfrmMain::lblTopLeft, "lblTopLeft", 0, 0, TAlignment::taLeftJustify},
};

// The launcher's captions, in Tahoma of kLauncherFontHeight pixels.
struct LabelRow {
    TLabel *TfrmMain::*member;
    const char *name;
    const char *caption;
    int left, top;
    bool bold;
};

constexpr LabelRow kHeadings[] = {
    {&TfrmMain::lblGradientHeading, "lblGradientHeading", "GRADIENT TEST", 0, 0, true},
    {&TfrmMain::lblFullScreenHeading, "lblFullScreenHeading", "FULL SCREEN TEST", 0, 115, true},
    {&TfrmMain::lblIntensiveBoxHeading, "lblIntensiveBoxHeading", "INTENSIVE BOX TEST", 0, 196, true},
    {&TfrmMain::lblIntensiveBoxDesc, "lblIntensiveBoxDesc",
     "This test should not take more than 1 to 1.25 seconds on CRT / LCD running at 1024 X 768 resolution", 0, 212,
     false},
    {&TfrmMain::lblTextHeading, "lblTextHeading", "TEXT TEST", 0, 294, true},
};
// Created after the thumbnails above it and before those below it.
constexpr LabelRow kGeometryHeading{&TfrmMain::Label1, "Label1", "GEOMETRY TEST", 0, 375, true};

// A thumbnail: kSize high, and kSize wide but for one.
struct ImageRow {
    TImage *TfrmMain::*member;
    const char *name;
    int left, top, width;
    Handler onClick;
};

// The thumbnails up to the text test's, in layout order.
constexpr ImageRow kThumbnails[] = {
    {&TfrmMain::imgBoxBlack, "imgBoxBlack", 0, 237, kSize, &TfrmMain::imgBoxBlackClick},
    {&TfrmMain::imgBoxRed, "imgBoxRed", 176, 237, kSize, &TfrmMain::imgBoxRedClick},
    // One pixel wider than its picture: the extra column shows the panel's white
    // and takes clicks too.
    {&TfrmMain::imgBoxGreen, "imgBoxGreen", 358, 237, kSize + 1, &TfrmMain::imgBoxGreenClick},
    {&TfrmMain::imgBoxBlue, "imgBoxBlue", 528, 237, kSize, &TfrmMain::imgBoxBlueClick},
    {&TfrmMain::imgTextBlack, "imgTextBlack", 0, 318, kSize, &TfrmMain::imgTextBlackClick},
    {&TfrmMain::imgFullBlack, "imgFullBlack", 0, 139, kSize, &TfrmMain::imgFullBlackClick},
    {&TfrmMain::imgFullGray, "imgFullGray", 40, 139, kSize, &TfrmMain::imgFullGrayClick},
    {&TfrmMain::imgFullWhite, "imgFullWhite", 80, 139, kSize, &TfrmMain::imgFullWhiteClick},
    {&TfrmMain::imgFullRed, "imgFullRed", 176, 139, kSize, &TfrmMain::imgFullRedClick},
    {&TfrmMain::imgFullGreen, "imgFullGreen", 352, 139, kSize, &TfrmMain::imgFullGreenClick},
    {&TfrmMain::imgFullBlue, "imgFullBlue", 528, 139, kSize, &TfrmMain::imgFullBlueClick},
    {&TfrmMain::imgGradient1, "imgGradient1", 0, 24, kSize, &TfrmMain::imgGradient1Click},
    {&TfrmMain::imgGradient2, "imgGradient2", 40, 24, kSize, &TfrmMain::imgGradient2Click},
    {&TfrmMain::imgGradient3, "imgGradient3", 80, 24, kSize, &TfrmMain::imgGradient3Click},
    {&TfrmMain::imgGradient4, "imgGradient4", 120, 24, kSize, &TfrmMain::imgGradient4Click},
    {&TfrmMain::imgGradientBR1, "imgGradientBR1", 176, 24, kSize, &TfrmMain::imgGradientBR1Click},
    {&TfrmMain::imgGradientBR2, "imgGradientBR2", 216, 24, kSize, &TfrmMain::imgGradientBR2Click},
    {&TfrmMain::imgGradientBR3, "imgGradientBR3", 256, 24, kSize, &TfrmMain::imgGradientBR3Click},
    {&TfrmMain::imgGradientBR4, "imgGradientBR4", 296, 24, kSize, &TfrmMain::imgGradientBR4Click},
    {&TfrmMain::imgGradientBG1, "imgGradientBG1", 352, 24, kSize, &TfrmMain::imgGradientBG1Click},
    {&TfrmMain::imgGradientBG2, "imgGradientBG2", 392, 24, kSize, &TfrmMain::imgGradientBG2Click},
    {&TfrmMain::imgGradientBG3, "imgGradientBG3", 432, 24, kSize, &TfrmMain::imgGradientBG3Click},
    {&TfrmMain::imgGradientBG4, "imgGradientBG4", 472, 24, kSize, &TfrmMain::imgGradientBG4Click},
    {&TfrmMain::imgGradientBB1, "imgGradientBB1", 528, 24, kSize, &TfrmMain::imgGradientBB1Click},
    {&TfrmMain::imgGradientBB2, "imgGradientBB2", 568, 24, kSize, &TfrmMain::imgGradientBB2Click},
    {&TfrmMain::imgGradientBB3, "imgGradientBB3", 608, 24, kSize, &TfrmMain::imgGradientBB3Click},
    {&TfrmMain::imgGradientBB4, "imgGradientBB4", 648, 24, kSize, &TfrmMain::imgGradientBB4Click},
    {&TfrmMain::imgGradientRW1, "imgGradientRW1", 176, 64, kSize, &TfrmMain::imgGradientRW1Click},
    {&TfrmMain::imgGradientRW2, "imgGradientRW2", 216, 64, kSize, &TfrmMain::imgGradientRW2Click},
    {&TfrmMain::imgGradientRW3, "imgGradientRW3", 256, 64, kSize, &TfrmMain::imgGradientRW3Click},
    {&TfrmMain::imgGradientRW4, "imgGradientRW4", 296, 64, kSize, &TfrmMain::imgGradientRW4Click},
    {&TfrmMain::imgGradientGW1, "imgGradientGW1", 352, 64, kSize, &TfrmMain::imgGradientGW1Click},
    {&TfrmMain::imgGradientGW2, "imgGradientGW2", 392, 64, kSize, &TfrmMain::imgGradientGW2Click},
    {&TfrmMain::imgGradientGW3, "imgGradientGW3", 432, 64, kSize, &TfrmMain::imgGradientGW3Click},
    {&TfrmMain::imgGradientGW4, "imgGradientGW4", 472, 64, kSize, &TfrmMain::imgGradientGW4Click},
    {&TfrmMain::imgGradientBW1, "imgGradientBW1", 528, 64, kSize, &TfrmMain::imgGradientBW1Click},
    {&TfrmMain::imgGradientBW2, "imgGradientBW2", 568, 64, kSize, &TfrmMain::imgGradientBW2Click},
    {&TfrmMain::imgGradientBW3, "imgGradientBW3", 608, 64, kSize, &TfrmMain::imgGradientBW3Click},
    {&TfrmMain::imgGradientBW4, "imgGradientBW4", 648, 64, kSize, &TfrmMain::imgGradientBW4Click},
};

// The geometry thumbnails, below their heading.
constexpr ImageRow kGeometryThumbnails[] = {
    {&TfrmMain::imgGeometry1, "imgGeometry1", 0, 400, kSize, &TfrmMain::imgGeometry1Click},
    {&TfrmMain::imgGeometryR1, "imgGeometryR1", 176, 400, kSize, &TfrmMain::imgGeometryR1Click},
    {&TfrmMain::imgGeometryG1, "imgGeometryG1", 352, 400, kSize, &TfrmMain::imgGeometryG1Click},
    {&TfrmMain::imgGeometryB1, "imgGeometryB1", 528, 400, kSize, &TfrmMain::imgGeometryB1Click},
    {&TfrmMain::imgGeometry2, "imgGeometry2", 40, 400, kSize, &TfrmMain::imgGeometry2Click},
    {&TfrmMain::imgGeometryR2, "imgGeometryR2", 216, 400, kSize, &TfrmMain::imgGeometryR2Click},
    {&TfrmMain::imgGeometryG2, "imgGeometryG2", 392, 400, kSize, &TfrmMain::imgGeometryG2Click},
    {&TfrmMain::imgGeometryB2, "imgGeometryB2", 568, 400, kSize, &TfrmMain::imgGeometryB2Click},
};

TFontSpec tahoma(int height, bool bold, TColor color)
{
    return TFontSpec{QStringLiteral("Tahoma"), height, bold, color};
}

} // namespace

TfrmMain::TfrmMain(QWidget *parent) : TForm(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    setCaption(QStringLiteral("Velmora"));
    // The icon serves the window manager's task list and switcher, not the
    // launcher: it is drawn once the launcher is on screen, so that the
    // launcher is not kept waiting for it.
    afterFirstPaint([this] { setWindowIcon(AppIcon::icon()); });
    setNormalBounds(kDesignBounds);
    setGeometry(kDesignBounds);
    setColor(clWhite);
    CreateControls();
    OnClick = [this](QObject *sender) { FormClick(sender); };
    OnResize = [this](QObject *sender) { FormResize(sender); };
    OnShow = [this](QObject *sender) { FormShow(sender); };
}

// Creates the controls in layout order: where two overlap the later one
// lies on top, and each panel lies above the labels and images beside it.
void TfrmMain::CreateControls()
{
    for (const TextLabelRow &row : kTextLabels) {
        TLabel *label = new TLabel(this);
        label->setObjectName(QLatin1String(row.name));
        label->setFont(TFontSpec{QStringLiteral("MS Sans Serif"), kTextLabelFontHeight, false, clWindowText});
        label->setCaption(QStringLiteral("#"));
        label->setAlignment(row.alignment);
        label->move(row.left, row.top);
        label->setVisible(false);
        label->OnClick = [this](QObject *sender) { FinishTextTest(sender); };
        this->*row.member = label;
    }

    pnlMain = new TPanel(this);
    pnlMain->setObjectName(QStringLiteral("pnlMain"));
    pnlMain->setAlign(TAlign::alClient);
    pnlMain->setColor(clWhite);
    pnlMain->setGeometry(QRect(QPoint(0, 0), kDesignBounds.size()));

    imgExit = new TImage(pnlMain);
    imgExit->setObjectName(QStringLiteral("imgExit"));
    imgExit->setGeometry(kExitDesignBounds);
    imgExit->setPicture(Thumbnails::picture(QStringLiteral("imgExit")));
    imgExit->OnClick = [this](QObject *sender) { imgExitClick(sender); };

    pnlControl = new TPanel(pnlMain);
    pnlControl->setObjectName(QStringLiteral("pnlControl"));
    pnlControl->setColor(clWhite);
    pnlControl->setGeometry(kControlBounds);

    auto makeLabel = [this](const LabelRow &row) {
        TLabel *label = new TLabel(pnlControl);
        label->setObjectName(QLatin1String(row.name));
        label->setFont(tahoma(kLauncherFontHeight, row.bold, clGray));
        label->setCaption(QString::fromLatin1(row.caption));
        label->move(row.left, row.top);
        this->*row.member = label;
    };
    auto makeImage = [this](const ImageRow &row) {
        TImage *image = new TImage(pnlControl);
        const QString name = QLatin1String(row.name);
        image->setObjectName(name);
        image->setGeometry(row.left, row.top, row.width, kSize);
        image->setPicture(Thumbnails::picture(name));
        const Handler handler = row.onClick;
        image->OnClick = [this, handler](QObject *sender) { (this->*handler)(sender); };
        this->*row.member = image;
    };
    for (const LabelRow &row : kHeadings)
        makeLabel(row);
    for (const ImageRow &row : kThumbnails)
        makeImage(row);
    makeLabel(kGeometryHeading);
    for (const ImageRow &row : kGeometryThumbnails)
        makeImage(row);

    lblInformation = new TLabel(pnlControl);
    lblInformation->setObjectName(QStringLiteral("lblInformation"));
    lblInformation->setAutoSize(false);
    lblInformation->setFont(tahoma(kInformationFontHeight, true, clBlue));
    lblInformation->setCaption(QStringLiteral("*"));
    lblInformation->setAlignment(TAlignment::taCenter);
    lblInformation->setGeometry(kInformationBounds);
    lblInformation->setCursor(Qt::PointingHandCursor);
    lblInformation->setHint(QStringLiteral("Click here for more information"));
    lblInformation->OnClick = [this](QObject *sender) { lblInformationClick(sender); };
}

// Centres the launcher block and pins the exit picture kExitMargin pixels
// from the bottom-right corner. C++ division truncates toward zero, as the layout
// wants for a window smaller than the launcher (-45 / 2 == -22).
void TfrmMain::FormResize(QObject *)
{
    pnlControl->setLeft((pnlMain->Width() - pnlControl->Width()) / 2);
    pnlControl->setTop((pnlMain->Height() - pnlControl->Height()) / 2);
    imgExit->setTop(pnlMain->Height() - imgExit->Height() - kExitMargin);
    imgExit->setLeft(pnlMain->Width() - imgExit->Width() - kExitMargin);
}

// A click on the window itself: only possible while a test shows. Each
// finish routine acts only when its own test is showing.
void TfrmMain::FormClick(QObject *)
{
    FinishGradientTest();
    FinishFullScreenTest();
    FinishBoxTest();
    FinishTextTest(this);
    FinishGeometryTest();
}

void TfrmMain::BeginPattern(bool &active, std::optional<TColor> background, std::initializer_list<StartStep> order)
{
    for (const StartStep step : order) {
        switch (step) {
        case StartStep::SetFlag:
            active = true;
            break;
        case StartStep::HideLauncher:
            pnlMain->setVisible(false);
            break;
        case StartStep::SetBackground:
            if (background)
                setColor(*background);
            break;
        }
    }
}

void TfrmMain::ReturnToLauncher(bool &active)
{
    if (!active)
        return;
    active = false;
    pnlMain->setVisible(true);
    setColor(clWhite);
}

void TfrmMain::imgExitClick(QObject *)
{
    Close();
}

void TfrmMain::lblInformationClick(QObject *)
{
    Dialogs::showInformation(this, QStringLiteral("Information"),
                             QStringLiteral("1 to 1.25 seconds time displayed here is for reference only.\r\n"
                                            "Monitors running higher resolutions may take longer than 1.25 seconds."));
}

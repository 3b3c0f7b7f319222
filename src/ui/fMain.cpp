#include "ui/fMain.h"

#include "toolkit/Dialogs.h"
#include "ui/thumbnails/AppIcon.h"
#include "ui/thumbnails/Thumbnails.h"

TfrmMain *frmMain = nullptr;

namespace {

// Where the window was laid out: its bounds whenever it is neither full
// screen nor maximised, and the launcher panel's size until the first resize.
constexpr QRect kDesignBounds(324, 122, 812, 584);

using Handler = void (TfrmMain::*)(QObject *);

struct LabelRow {
    TLabel *TfrmMain::*member;
    const char *name;
    const char *caption;
    int left, top;
    int fontHeight;
    bool bold;
    TColor color;
};

struct ImageRow {
    TImage *TfrmMain::*member;
    const char *name;
    int left, top, width;
    Handler onClick;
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
    // The text test's labels: children of the window, hidden until the test shows them.
    struct TextLabelRow {
        TLabel *TfrmMain::*member;
        const char *name;
        int left, top;
        TAlignment alignment;
    };
    const TextLabelRow textLabels[] = {
        {&TfrmMain::lblBottomLeft, "lblBottomLeft", 0, 80, TAlignment::taLeftJustify},
        {&TfrmMain::lblTopRight, "lblTopRight", 104, 0, TAlignment::taRightJustify},
        {&TfrmMain::lblBottomRight, "lblBottomRight", 106, 72, TAlignment::taRightJustify},
        {&TfrmMain::lblCenter, "lblCenter", 50, 35, TAlignment::taCenter},
        {&TfrmMain::lblTopLeft, "lblTopLeft", 0, 0, TAlignment::taLeftJustify},
    };
    for (const TextLabelRow &row : textLabels) {
        TLabel *label = new TLabel(this);
        label->setObjectName(QLatin1String(row.name));
        label->setFont(TFontSpec{QStringLiteral("MS Sans Serif"), 15, false, clWindowText});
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
    imgExit->setGeometry(756, 528, 34, 34);
    imgExit->setPicture(Thumbnails::picture(QStringLiteral("imgExit")));
    imgExit->OnClick = [this](QObject *sender) { imgExitClick(sender); };

    pnlControl = new TPanel(pnlMain);
    pnlControl->setObjectName(QStringLiteral("pnlControl"));
    pnlControl->setColor(clWhite);
    pnlControl->setGeometry(10, 10, 685, 434);

    const LabelRow headings[] = {
        {&TfrmMain::lblGradientHeading, "lblGradientHeading", "GRADIENT TEST", 0, 0, 15, true, clGray},
        {&TfrmMain::lblFullScreenHeading, "lblFullScreenHeading", "FULL SCREEN TEST", 0, 115, 15, true, clGray},
        {&TfrmMain::lblIntensiveBoxHeading, "lblIntensiveBoxHeading", "INTENSIVE BOX TEST", 0, 196, 15, true, clGray},
        {&TfrmMain::lblIntensiveBoxDesc, "lblIntensiveBoxDesc",
         "This test should not take more than 1 to 1.25 seconds on CRT / LCD running at 1024 X 768 resolution", 0,
         212, 15, false, clGray},
        {&TfrmMain::lblTextHeading, "lblTextHeading", "TEXT TEST", 0, 294, 15, true, clGray},
    };
    auto makeLabel = [this](const LabelRow &row) {
        TLabel *label = new TLabel(pnlControl);
        label->setObjectName(QLatin1String(row.name));
        label->setFont(tahoma(row.fontHeight, row.bold, row.color));
        label->setCaption(QString::fromLatin1(row.caption));
        label->move(row.left, row.top);
        this->*row.member = label;
    };
    for (const LabelRow &row : headings)
        makeLabel(row);

    auto makeImages = [this](std::initializer_list<ImageRow> rows) {
        for (const ImageRow &row : rows) {
            TImage *image = new TImage(pnlControl);
            const QString name = QLatin1String(row.name);
            image->setObjectName(name);
            image->setGeometry(row.left, row.top, row.width, 34);
            image->setPicture(Thumbnails::picture(name));
            const Handler handler = row.onClick;
            image->OnClick = [this, handler](QObject *sender) { (this->*handler)(sender); };
            this->*row.member = image;
        }
    };
    makeImages({
        {&TfrmMain::imgBoxBlack, "imgBoxBlack", 0, 237, 34, &TfrmMain::imgBoxBlackClick},
        {&TfrmMain::imgBoxRed, "imgBoxRed", 176, 237, 34, &TfrmMain::imgBoxRedClick},
        {&TfrmMain::imgBoxGreen, "imgBoxGreen", 358, 237, 35, &TfrmMain::imgBoxGreenClick},
        {&TfrmMain::imgBoxBlue, "imgBoxBlue", 528, 237, 34, &TfrmMain::imgBoxBlueClick},
        {&TfrmMain::imgTextBlack, "imgTextBlack", 0, 318, 34, &TfrmMain::imgTextBlackClick},
        {&TfrmMain::imgFullBlack, "imgFullBlack", 0, 139, 34, &TfrmMain::imgFullBlackClick},
        {&TfrmMain::imgFullGray, "imgFullGray", 40, 139, 34, &TfrmMain::imgFullGrayClick},
        {&TfrmMain::imgFullWhite, "imgFullWhite", 80, 139, 34, &TfrmMain::imgFullWhiteClick},
        {&TfrmMain::imgFullRed, "imgFullRed", 176, 139, 34, &TfrmMain::imgFullRedClick},
        {&TfrmMain::imgFullGreen, "imgFullGreen", 352, 139, 34, &TfrmMain::imgFullGreenClick},
        {&TfrmMain::imgFullBlue, "imgFullBlue", 528, 139, 34, &TfrmMain::imgFullBlueClick},
        {&TfrmMain::imgGradient1, "imgGradient1", 0, 24, 34, &TfrmMain::imgGradient1Click},
        {&TfrmMain::imgGradient2, "imgGradient2", 40, 24, 34, &TfrmMain::imgGradient2Click},
        {&TfrmMain::imgGradient3, "imgGradient3", 80, 24, 34, &TfrmMain::imgGradient3Click},
        {&TfrmMain::imgGradient4, "imgGradient4", 120, 24, 34, &TfrmMain::imgGradient4Click},
        {&TfrmMain::imgGradientBR1, "imgGradientBR1", 176, 24, 34, &TfrmMain::imgGradientBR1Click},
        {&TfrmMain::imgGradientBR2, "imgGradientBR2", 216, 24, 34, &TfrmMain::imgGradientBR2Click},
        {&TfrmMain::imgGradientBR3, "imgGradientBR3", 256, 24, 34, &TfrmMain::imgGradientBR3Click},
        {&TfrmMain::imgGradientBR4, "imgGradientBR4", 296, 24, 34, &TfrmMain::imgGradientBR4Click},
        {&TfrmMain::imgGradientBG1, "imgGradientBG1", 352, 24, 34, &TfrmMain::imgGradientBG1Click},
        {&TfrmMain::imgGradientBG2, "imgGradientBG2", 392, 24, 34, &TfrmMain::imgGradientBG2Click},
        {&TfrmMain::imgGradientBG3, "imgGradientBG3", 432, 24, 34, &TfrmMain::imgGradientBG3Click},
        {&TfrmMain::imgGradientBG4, "imgGradientBG4", 472, 24, 34, &TfrmMain::imgGradientBG4Click},
        {&TfrmMain::imgGradientBB1, "imgGradientBB1", 528, 24, 34, &TfrmMain::imgGradientBB1Click},
        {&TfrmMain::imgGradientBB2, "imgGradientBB2", 568, 24, 34, &TfrmMain::imgGradientBB2Click},
        {&TfrmMain::imgGradientBB3, "imgGradientBB3", 608, 24, 34, &TfrmMain::imgGradientBB3Click},
        {&TfrmMain::imgGradientBB4, "imgGradientBB4", 648, 24, 34, &TfrmMain::imgGradientBB4Click},
        {&TfrmMain::imgGradientRW1, "imgGradientRW1", 176, 64, 34, &TfrmMain::imgGradientRW1Click},
        {&TfrmMain::imgGradientRW2, "imgGradientRW2", 216, 64, 34, &TfrmMain::imgGradientRW2Click},
        {&TfrmMain::imgGradientRW3, "imgGradientRW3", 256, 64, 34, &TfrmMain::imgGradientRW3Click},
        {&TfrmMain::imgGradientRW4, "imgGradientRW4", 296, 64, 34, &TfrmMain::imgGradientRW4Click},
        {&TfrmMain::imgGradientGW1, "imgGradientGW1", 352, 64, 34, &TfrmMain::imgGradientGW1Click},
        {&TfrmMain::imgGradientGW2, "imgGradientGW2", 392, 64, 34, &TfrmMain::imgGradientGW2Click},
        {&TfrmMain::imgGradientGW3, "imgGradientGW3", 432, 64, 34, &TfrmMain::imgGradientGW3Click},
        {&TfrmMain::imgGradientGW4, "imgGradientGW4", 472, 64, 34, &TfrmMain::imgGradientGW4Click},
        {&TfrmMain::imgGradientBW1, "imgGradientBW1", 528, 64, 34, &TfrmMain::imgGradientBW1Click},
        {&TfrmMain::imgGradientBW2, "imgGradientBW2", 568, 64, 34, &TfrmMain::imgGradientBW2Click},
        {&TfrmMain::imgGradientBW3, "imgGradientBW3", 608, 64, 34, &TfrmMain::imgGradientBW3Click},
        {&TfrmMain::imgGradientBW4, "imgGradientBW4", 648, 64, 34, &TfrmMain::imgGradientBW4Click},
    });
    makeLabel({&TfrmMain::Label1, "Label1", "GEOMETRY TEST", 0, 375, 15, true, clGray});
    makeImages({
        {&TfrmMain::imgGeometry1, "imgGeometry1", 0, 400, 34, &TfrmMain::imgGeometry1Click},
        {&TfrmMain::imgGeometryR1, "imgGeometryR1", 176, 400, 34, &TfrmMain::imgGeometryR1Click},
        {&TfrmMain::imgGeometryG1, "imgGeometryG1", 352, 400, 34, &TfrmMain::imgGeometryG1Click},
        {&TfrmMain::imgGeometryB1, "imgGeometryB1", 528, 400, 34, &TfrmMain::imgGeometryB1Click},
        {&TfrmMain::imgGeometry2, "imgGeometry2", 40, 400, 34, &TfrmMain::imgGeometry2Click},
        {&TfrmMain::imgGeometryR2, "imgGeometryR2", 216, 400, 34, &TfrmMain::imgGeometryR2Click},
        {&TfrmMain::imgGeometryG2, "imgGeometryG2", 392, 400, 34, &TfrmMain::imgGeometryG2Click},
        {&TfrmMain::imgGeometryB2, "imgGeometryB2", 568, 400, 34, &TfrmMain::imgGeometryB2Click},
    });

    // The blue asterisk: fixed size, centred, a footnote to the description.
    lblInformation = new TLabel(pnlControl);
    lblInformation->setObjectName(QStringLiteral("lblInformation"));
    lblInformation->setAutoSize(false);
    lblInformation->setFont(tahoma(16, true, clBlue));
    lblInformation->setCaption(QStringLiteral("*"));
    lblInformation->setAlignment(TAlignment::taCenter);
    lblInformation->setGeometry(670, 212, 15, 18);
    lblInformation->setCursor(Qt::PointingHandCursor);
    lblInformation->setHint(QStringLiteral("Click here for more information"));
    lblInformation->OnClick = [this](QObject *sender) { lblInformationClick(sender); };
}

// Centres the launcher block and pins the exit picture 8 pixels from the
// bottom-right corner. C++ division truncates toward zero, as the layout
// wants for a window smaller than the launcher (-45 / 2 == -22).
void TfrmMain::FormResize(QObject *)
{
    pnlControl->setLeft((pnlMain->Width() - pnlControl->Width()) / 2);
    pnlControl->setTop((pnlMain->Height() - pnlControl->Height()) / 2);
    imgExit->setTop(pnlMain->Height() - imgExit->Height() - 8);
    imgExit->setLeft(pnlMain->Width() - imgExit->Width() - 8);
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

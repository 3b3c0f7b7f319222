#pragma once
// TfrmMain: the one window of the utility. It holds the launcher's controls,
// the state of every test and the published event handlers; each test
// family's routines live in their own file under patterns/.
#include "patterns/Geometry.h"
#include "patterns/Gradient.h"
#include "patterns/Text.h"
#include "toolkit/Form.h"
#include "toolkit/Image.h"
#include "toolkit/Label.h"
#include "toolkit/Panel.h"

#include <QString>
#include <cstdint>
#include <initializer_list>
#include <optional>

class TfrmMain : public TForm {
    Q_OBJECT
public:
    explicit TfrmMain(QWidget *parent = nullptr);

    // The 62 controls, in declaration order.
    TLabel *lblBottomLeft;
    TLabel *lblTopRight;
    TLabel *lblBottomRight;
    TLabel *lblCenter;
    TLabel *lblTopLeft;
    TPanel *pnlMain;
    TPanel *pnlControl;
    TLabel *lblGradientHeading;
    TLabel *lblFullScreenHeading;
    TLabel *lblIntensiveBoxHeading;
    TLabel *lblIntensiveBoxDesc;
    TLabel *lblTextHeading;
    TImage *imgGradient1;
    TImage *imgGradient2;
    TImage *imgGradient3;
    TImage *imgGradient4;
    TImage *imgGradientBR1;
    TImage *imgGradientBR2;
    TImage *imgGradientBR3;
    TImage *imgGradientBR4;
    TImage *imgGradientBG1;
    TImage *imgGradientBG2;
    TImage *imgGradientBG3;
    TImage *imgGradientBG4;
    TImage *imgGradientBB1;
    TImage *imgGradientBB2;
    TImage *imgGradientBB3;
    TImage *imgGradientBB4;
    TImage *imgGradientRW1;
    TImage *imgGradientRW2;
    TImage *imgGradientRW3;
    TImage *imgGradientRW4;
    TImage *imgGradientGW1;
    TImage *imgGradientGW2;
    TImage *imgGradientGW3;
    TImage *imgGradientGW4;
    TImage *imgGradientBW1;
    TImage *imgGradientBW2;
    TImage *imgGradientBW3;
    TImage *imgGradientBW4;
    TImage *imgFullBlack;
    TImage *imgFullGray;
    TImage *imgFullWhite;
    TImage *imgFullRed;
    TImage *imgFullGreen;
    TImage *imgFullBlue;
    TImage *imgBoxBlack;
    TImage *imgBoxRed;
    TImage *imgBoxGreen;
    TImage *imgBoxBlue;
    TImage *imgTextBlack;
    TLabel *Label1;
    TImage *imgGeometry1;
    TImage *imgGeometryR1;
    TImage *imgGeometryG1;
    TImage *imgGeometryB1;
    TImage *imgExit;
    TImage *imgGeometry2;
    TImage *imgGeometryR2;
    TImage *imgGeometryG2;
    TImage *imgGeometryB2;
    TLabel *lblInformation;

    // Published event handlers.
    void FormShow(QObject *Sender);
    void FormClick(QObject *Sender);
    void FormResize(QObject *Sender);
    void FinishTextTest(QObject *Sender);
    void imgGradient1Click(QObject *Sender);
    void imgGradient2Click(QObject *Sender);
    void imgGradient3Click(QObject *Sender);
    void imgGradient4Click(QObject *Sender);
    void imgGradientBR1Click(QObject *Sender);
    void imgGradientBR2Click(QObject *Sender);
    void imgGradientBR3Click(QObject *Sender);
    void imgGradientBR4Click(QObject *Sender);
    void imgGradientBG1Click(QObject *Sender);
    void imgGradientBG2Click(QObject *Sender);
    void imgGradientBG3Click(QObject *Sender);
    void imgGradientBG4Click(QObject *Sender);
    void imgGradientBB1Click(QObject *Sender);
    void imgGradientBB2Click(QObject *Sender);
    void imgGradientBB3Click(QObject *Sender);
    void imgGradientBB4Click(QObject *Sender);
    void imgGradientRW1Click(QObject *Sender);
    void imgGradientRW2Click(QObject *Sender);
    void imgGradientRW3Click(QObject *Sender);
    void imgGradientRW4Click(QObject *Sender);
    void imgGradientGW1Click(QObject *Sender);
    void imgGradientGW2Click(QObject *Sender);
    void imgGradientGW3Click(QObject *Sender);
    void imgGradientGW4Click(QObject *Sender);
    void imgGradientBW1Click(QObject *Sender);
    void imgGradientBW2Click(QObject *Sender);
    void imgGradientBW3Click(QObject *Sender);
    void imgGradientBW4Click(QObject *Sender);
    void imgFullBlackClick(QObject *Sender);
    void imgFullGrayClick(QObject *Sender);
    void imgFullWhiteClick(QObject *Sender);
    void imgFullRedClick(QObject *Sender);
    void imgFullGreenClick(QObject *Sender);
    void imgFullBlueClick(QObject *Sender);
    void imgBoxBlackClick(QObject *Sender);
    void imgBoxRedClick(QObject *Sender);
    void imgBoxGreenClick(QObject *Sender);
    void imgBoxBlueClick(QObject *Sender);
    void imgTextBlackClick(QObject *Sender);
    void imgGeometry1Click(QObject *Sender);
    void imgGeometryR1Click(QObject *Sender);
    void imgGeometryG1Click(QObject *Sender);
    void imgGeometryB1Click(QObject *Sender);
    void imgGeometry2Click(QObject *Sender);
    void imgGeometryR2Click(QObject *Sender);
    void imgGeometryG2Click(QObject *Sender);
    void imgGeometryB2Click(QObject *Sender);
    void imgExitClick(QObject *Sender);
    void lblInformationClick(QObject *Sender);

    // Read-only views of the state, for tests and benchmarks.
    bool gradientActive() const { return GradientActive; }
    bool fullScreenActive() const { return FullScreenActive; }
    bool boxActive() const { return BoxActive; }
    bool textActive() const { return TextActive; }
    // Which of the text test's pictures shows; Off while the launcher does.
    Text::Stage textStage() const { return TextStage; }
    bool geometryActive() const { return GeometryActive; }
    std::int32_t drawWidth() const { return DrawWidth; }
    std::int32_t drawHeight() const { return DrawHeight; }
    const QString &testText() const { return TestText; }

private:
    void CreateControls();

    // Test state.
    bool GradientActive = false;
    std::int32_t DrawHeight = 0;
    std::int32_t DrawWidth = 0;
    bool FullScreenActive = false;
    bool BoxActive = false;
    bool TextActive = false;
    QString TestText;
    Text::Stage TextStage = Text::Stage::Off;
    bool GeometryActive = false;

    // The steps a test's start shares with the others; each family takes
    // them in an order of its own.
    enum class StartStep : std::uint8_t {
        SetFlag,       // the test's active flag
        HideLauncher,  // pnlMain, which uncovers the window's surface
        SetBackground, // the window colour, when the test gives one
    };
    // Takes `order`'s steps in turn; SetBackground does nothing without a colour.
    void BeginPattern(bool &active, std::optional<TColor> background, std::initializer_list<StartStep> order);
    // Ends a test whose flag is set: clears it, shows pnlMain and makes the
    // window white. Does nothing when the flag is clear.
    void ReturnToLauncher(bool &active);

    // Gradient test (patterns/Gradient.cpp).
    void CalcGradientArea(GradientDirection Direction);
    void DrawGradient(TColor LowColor, TColor HighColor, GradientDirection Direction);
    void FinishGradientTest();
    // Full-screen colour test (patterns/FullScreen.cpp).
    void StartFullScreenTest(TColor color);
    void FinishFullScreenTest();
    // Intensive box test (patterns/IntensiveBox.cpp).
    void DrawBoxTest(TColor testColor);
    void FinishBoxTest();
    // Text test (patterns/Text.cpp).
    void SetTextFontSize(std::int32_t size);
    void SetTextCaptions();
    void SetTextFontColor(TColor color);
    void PlaceTextLabels();
    void ShowTextLabels(bool visible);
    // Geometry test (patterns/Geometry.cpp).
    void DrawGeometry(TColor penColor, GeometryFigure draw);
    void DrawGeometryCircles(TColor penColor);
    void DrawGeometryGrid(TColor penColor);
    void FinishGeometryTest();
};

// The one instance, created at start-up.
extern TfrmMain *frmMain;

#pragma once
// The wizard as the other parts of the window reach it: its stages, and the two ways back to
// the first question.
namespace vt {

enum class WizardStage {
    SourceQuestion,    // where the content is, with "Open"
    ContentQuestion,   // what the content is, with "Next"
    QualityQuestion,   // better picture or better sound, with "Next"
    QualityBehindOpen, // the quality question behind File > "Open"'s dialog
    Waiting,           // the short wait before "Action"
    ReadyToStart,      // "Action" pressable
};

class WizardSteps {
public:
    virtual ~WizardSteps() = default;
    // Shows a stage's controls, hides the others of the wizard, and sets its status line and
    // Default button where the stage has them.
    virtual void show(WizardStage stage) = 0;
    // Back to the first question with "Error. Please try again".
    virtual void SetdefaultUI() = 0;
    // The reduced reset for a handler that trapped a run-time failure: step 2's "Stop" and
    // "Execute" and the DVD items stay as they are.
    virtual void GenericError() = 0;
};

}  // namespace vt

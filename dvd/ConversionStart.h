#pragma once
// Starting a conversion: "Action" settles the output file and starts step 1 (a DVD title) or
// step 2 (a movie file); DVD > Special > "Test Run" extracts one fixed minute into "Test.avi";
// "Step 2 Run" encodes the intermediate file that is already there into "Saved Video.avi".
#include <QString>

namespace vt {

class Main;

class ConversionStart {
public:
    explicit ConversionStart(Main& main);
    void connectHandlers();

    void Action_Click();
    void test_Click();
    void step2only_Click();

    // The Save As dialog's single file-type entry.
    static const QString kSaveFilter;

private:
    // Asks about an existing "My Video.avi". False when the user cancelled the conversion.
    bool settleOutputFile();
    // The Save As dialog, shown a second time when the first choice names an existing file.
    void chooseOutputFile();
    QString showSave(const QString& proposedName);
    void startExtraction();
    void startEncoding();

    Main& m_;
};

}  // namespace vt

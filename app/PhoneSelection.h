#pragma once
// The Phone menu: eleven phones, each stored as its code, dressed with its picture and the
// preview laid over the phone's screen.
#include <QString>

class QAction;

namespace vt {

class Main;

struct PhoneRow {
    QAction* Main::*item;  // the menu item
    const char* code;      // PhoneCode
    const char* picture;   // file in the "pix" folder
    float left, top, width, height;  // preview rectangle in twips
};

class PhoneSelection {
public:
    explicit PhoneSelection(Main& main);
    void connectHandlers();

    // Runs the choice of one phone item, as its Click does.
    void choose(const PhoneRow& row);
    // Dresses the window for the stored phone at start-up.
    void RestorePhone();

    static const PhoneRow* rowFor(const QString& code);
    static const PhoneRow* rows(int& count);

private:
    void dress(const PhoneRow& row, float left, float top, float width, float height);
    Main& m_;
};

}  // namespace vt

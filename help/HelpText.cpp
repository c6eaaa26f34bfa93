/*
 * Assembles the troubleshooting text from a fixed list of lines: five numbered problems, each with
 * a heading, a blank line, its solution lines and a closing rule of hyphens. Every line, the last
 * included, gets CR LF after it.
 */
#include "help/HelpText.h"

#include <QStringList>

namespace vt {

namespace {

// A line of hyphens that closes a problem.
QString rule(int length)
{
    // Exactly `length` hyphens; rule(117) gives a line of 117.
    return QString(length, QLatin1Char('-'));
}

}  // namespace

// An empty QString() in the list becomes a bare CR LF, the blank line under each heading. The
// rules that close problems 1 to 4 are 117 hyphens long, and the last one is 118.
QString helpText()
{
    // The lines as the window shows them; "Options Menu" is the main window's DVD menu.
    const QStringList lines{
        QStringLiteral("1) I pressed the Play button in the Preview Window before hitting 'Action', "
                       "but the error repeats."),
        QString(),
        QStringLiteral("After opening the DVD, choose Reset All from the Options Menu. "),
        QStringLiteral("In the lower left corner of the preview window you should see the text "
                       "'Playing'."),
        QStringLiteral("Hit 'Action'. If the error returns, restart your PC to free up memory."),
        QStringLiteral("Check our online help page to see more solutions. Click on the button below "
                       "to connect to our internet solutions page"),
        rule(117),
        QStringLiteral("2) The software hangs and doesn't start Step 2."),
        QString(),
        QStringLiteral("Low memory is causing this. Restart your PC and choose Special\\'Step 2 Run' "
                       "from the Options Menu."),
        rule(117),
        QStringLiteral("3) I get an error 'Sample not found, or audio decoding error'"),
        QString(),
        QStringLiteral("Bypass the error by answering the'continue?' question with 'Yes'."),
        QStringLiteral("If you experience audio dropouts in the final movie, see solution number 3 "
                       "online."),
        QStringLiteral("Click on the button below to connect to our internet solutions page."),
        rule(117),
        QStringLiteral("4) Sound is behind the video. It is not synchronised."),
        QString(),
        QStringLiteral("Some DVDs cause the video and audio to go out of sync. If you have such a "
                       "DVD, open it, go to the Options Menu, and choose Extra Features. "),
        QStringLiteral("In the window that opens, go to Miscellaneous, check 'Audio/Video sync'."),
        rule(117),
        QStringLiteral("5) My DVD holds multiple episodes or short films, but only one is shown in "
                       "the selection window."),
        QString(),
        QStringLiteral("Goto the Options Menu, choose Extra Features. In the window that opens look "
                       "under Video Settings and click on Index. You can choose each episode you want "
                       "to convert seperately. "),
        rule(118),
    };
    // Concatenated so that each entry, blank ones too, ends in CR LF; the Errors window turns
    // these into LF when it loads the text.
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

}  // namespace vt

#pragma once
// The common dialog shared by the windows: a state object (flags, help file and command,
// file name, ...) whose show operations open the printer dialog, the save dialog or help.
// What one window leaves in it stays there for the next.

#include <QString>

class QWidget;

class CommonDialog {
public:
    // Help commands.
    static constexpr int HelpContext = 1;
    static constexpr int HelpContents = 3;
    static constexpr int HelpPartialKey = 261;

    int flags = 0;
    // A cancel in the printer or save dialog raises error 32755.
    bool cancelError = false;
    QString helpFile;
    int helpCommand = 0;
    int helpContext = 0;
    QString helpKey;
    QString fileName;
    QString filter;      // "Texto (*.txt)|*.txt|Todos (*.*)|*.*"
    QString dialogTitle;
    QString defaultExt;
    // The number of copies chosen in the last confirmed printer dialog.
    int copies = 1;

    // Shows the printer dialog, opened with `copies`; the choice becomes the program's
    // current printer and its copy count `copies`. With no printer installed the user is told
    // so and no dialog opens (a cancel).
    void showPrinter(QWidget* parent);
    // Shows the save dialog ("dlgGuardar") and sets fileName.
    void showSave(QWidget* parent);
    // Shows help as helpCommand says, from helpFile. False when help could not be shown.
    bool showHelp(QWidget* owner);

    // The device name of the program's current printer.
    static QString printerName();
};

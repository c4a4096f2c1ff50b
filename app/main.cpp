#include "mainwin/ProgramStart.h"
#include "platform/RuntimeFolder.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // Before Qt starts: a session without a runtime folder (a login by ssh,
    // a service) would have Qt warn about it at every start.
    EnsureRuntimeFolder();
    QApplication app(argc, argv);
    // A second copy on a program folder in use ends here.
    if (!StartProgram(app.arguments()))
        return 1;
    return app.exec();
}

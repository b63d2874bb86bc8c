// A stand-in for the application image. It prints every argument it gets,
// hex-encoded, one a line, and "end" when argv is null-terminated, so that a
// test can see them exactly from outside the host's process.

#include <cstdio>

#include <QByteArray>
#include <QStringList>
#include <QWidget>

#ifndef FAKE_IMAGE_HAS_NO_ENTRY

#include "app/main/app_entry.h"

#ifdef FAKE_IMAGE_MAKES_ROOT
// A root that also takes a later start's arguments from the host and prints
// each as "received <hex>".
class FakeRoot : public QWidget {
    Q_OBJECT

public:
    Q_INVOKABLE void receiveArguments(const QStringList &arguments) {
        for (const QString &argument : arguments)
            std::printf("received %s\n", argument.toUtf8().toHex().constData());
        std::fflush(stdout);
    }
};
#endif

QWidget *norvelanta_app_main(int argc, const char *const *argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        std::printf("argument %s\n", QByteArray(argv[i]).toHex().constData());
        arguments.append(QString::fromUtf8(argv[i]));
    }
    const bool terminated = argv[argc] == nullptr;
    if (terminated)
        std::printf("end\n");
    std::fflush(stdout);

#ifdef FAKE_IMAGE_MAKES_ROOT
    auto *root = new FakeRoot();
    root->setObjectName(QStringLiteral("fakeRoot"));
    root->setProperty("arguments", arguments);
    root->setProperty("terminated", terminated);
    return root;
#else
    return nullptr;
#endif
}

#else

// A library that loads but offers no entry point.
extern "C" Q_DECL_EXPORT int fake_image_version() { return 1; }

#endif

#ifdef FAKE_IMAGE_MAKES_ROOT
#include "fake_app_image.moc"
#endif

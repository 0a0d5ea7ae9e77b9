#include "automation/variant.h"
#include "backend_documents.h"
#include "engine/batch_run.h"
#include "wordproc/objects/backend.h"

#include <QFile>

namespace {

class ListedPaths : public engine::DocumentList {
public:
    explicit ListedPaths(QStringList paths) : paths_(std::move(paths)) {}
    int count() const override { return paths_.size(); }
    QString text(int n) const override { return paths_.at(n - 1); }

private:
    QStringList paths_;
};

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// The run against the real backend, with every application it creates kept for inspection.
class BackendBatchRun : public enginetest::BackendDocuments {
protected:
    BackendBatchRun() {
        wordproc::objects::registerWordBackend(backend);
        registry.clear();
        registry.registerClass("Word.Application", "{000209FF-0000-0000-C000-000000000046}",
                               [this] {
                                   created.push_back(backend.create("Word.Application"));
                                   return created.back();
                               });
    }

    automation::ClassRegistry backend;
    std::vector<automation::Object> created;
};

TEST_F(BackendBatchRun, ThreeDocumentsGiveThreeVisibleApplicationsAndStayUnchanged) {
    const QStringList paths{writeText("one.txt", {"A", "B", "A"}),
                            writeDocx("two.docx", {{"x"}, {"x", true}, {"y"}}),
                            writeText("three.txt", {"the cat the"})};
    std::vector<QByteArray> before;
    for (const QString& path : paths)
        before.push_back(bytesOf(path));
    ListedPaths list(paths);
    std::vector<int> pointers;
    engine::BatchRun run({.list = list,
                          .option1 = [] { return true; },
                          .setMousePointer = [&](int code) { pointers.push_back(code); },
                          .dialogs = dialogs,
                          .loop = loop,
                          .registry = registry});
    run.PushButton2_Click();

    EXPECT_EQ(dialogs.messages(), QStringList{"Done."});
    EXPECT_EQ(pointers, std::vector<int>({11, 0}));
    ASSERT_EQ(created.size(), 3u);
    for (const automation::Object& application : created)
        EXPECT_TRUE(application.get("Visible").toBool());
    for (qsizetype i = 0; i < paths.size(); ++i)
        EXPECT_EQ(bytesOf(paths[i]), before[i]) << paths[i].toStdString();
}

} // namespace

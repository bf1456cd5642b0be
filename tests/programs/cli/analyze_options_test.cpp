// analyze's option table: every option is applied in exactly one way and
// listed in the help.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include "programs/cli/analyze_help.h"
#include "programs/cli/analyze_options.h"
#include "programs/cli/project_inputs.h"

TEST(AnalyzeOptions, EveryOptionIsAppliedAndListed)
{
    const QString help = QString::fromUtf8(AnalyzeHelp());
    QStringList inputs;
    for (const TAnalyzeOption &option : Analyze_Options()) {
        SCOPED_TRACE(option.Name);
        // Only run options carry their own way of applying a value.
        EXPECT_EQ(option.Apply != nullptr, option.Use == TAnalyzeOptionUse::Run);
        if (option.Use == TAnalyzeOptionUse::ProjectInput)
            inputs << QLatin1String(option.Name);
        EXPECT_TRUE(help.contains(QStringLiteral("  %1").arg(QLatin1String(option.Name)))
                    || help.contains(QStringLiteral(", %1").arg(QLatin1String(option.Name))));
    }
    // The project inputs are those the project command applies, by its rules.
    QStringList projectInputs;
    for (const TCliOption &option : ProjectInputOptions())
        projectInputs << QLatin1String(option.Name);
    inputs.sort();
    projectInputs.sort();
    EXPECT_EQ(inputs, projectInputs);
}

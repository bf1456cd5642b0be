/*
 * Each call looks its text up afresh in the analysis text table by its TAnalysisText key; nothing
 * is cached here.
 */
#include "engine/validation/validation_texts.h"

#include "base/text/analysis_text_table.h"

QString strValidation_Valid()
{
    return AnalysisText(TAnalysisText::strValidation_Valid);
}

QString strValidation_Could_Not_Check()
{
    return AnalysisText(TAnalysisText::strValidation_Could_Not_Check);
}

QString strValidation_Fail()
{
    return AnalysisText(TAnalysisText::strValidation_Fail);
}

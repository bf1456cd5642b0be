#pragma once
// A synthetic search result page of about 1 MB: result blocks of the form
// //div[@class="g"]/h3[@class="r"]/a selects, with scripts, styles, entities
// and no-break spaces around them, as real result pages have.
#include <QString>

QString MakeResultPage(int blocks = 3000);

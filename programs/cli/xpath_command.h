#pragma once
// pagewright-cli xpath FILE EXPRESSION [--errors]: what an XPath expression
// finds in a saved HTML page, read the way result pages are read.
#include "programs/cli/cli_command.h"

TCliCommand XPathCommand();

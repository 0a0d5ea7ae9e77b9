#!/usr/bin/env bash
# Writes libreoffice_features.docx from its flat ODF source with the office suite's own
# .docx export (Debian: libreoffice-writer-nogui). The tests only read the .docx.
set -euo pipefail
cd "$(dirname "$0")"
soffice --headless --convert-to docx:"MS Word 2007 XML" libreoffice_features.fodt

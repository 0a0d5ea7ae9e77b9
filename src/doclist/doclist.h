#pragma once

// The document list and every way to fill it. See document_intake.h for how the main window
// wires it.
#include "doclist/document_intake.h"
#include "doclist/file_system.h"
#include "doclist/folder_scan.h"
#include "doclist/list_view.h"
#include "doclist/paths.h"
#include "doclist/sample_files.h"

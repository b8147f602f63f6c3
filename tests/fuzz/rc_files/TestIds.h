// Ids of the framework tests' resources.
#pragma once

#define IDD_PLAIN 200
#define IDD_PLACED 201
#define IDD_DSCENTER 202
#define IDD_ABSALIGN 203
#define IDD_CENTERMOUSE 204
#define IDD_MISSING 299

#define IDC_LABEL 300
#define IDC_OWNERDRAW 301
#define IDC_NOTIFY 302
#define IDC_ACTION 303

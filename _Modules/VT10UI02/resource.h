// Resource ids of the dialog library.
#pragma once

// Resource ids of the tools library.
#pragma once

#pragma once

// The registration of the DB2 classes with the class registry, which every
// creation by name for the kind "DB2" needs. Called once at start-up, before
// the application object exists (registering again changes nothing).

// The database classes, in this order: the provider
// ("DB2UniProvider.TDB2UniProvider"), the logon form (window mode), the
// logon option, the table creator, the dialect and the dictionary.
void RegisterDB2DatabaseClasses();
// The conversion classes: the reader, then the date-format parser.
void RegisterDB2ConvertClasses();
// Both, in that order.
void RegisterDB2Classes();

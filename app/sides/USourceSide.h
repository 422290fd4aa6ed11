#pragma once

class TDBConvertObjectFactory;
class TDBObjectFactory;

// The process's source side as the source parts use it; each raises
// "There is no source database." before the application published it.
TDBObjectFactory& SourceDBSide();
TDBConvertObjectFactory& SourceConvertSide();

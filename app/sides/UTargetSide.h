#pragma once

class TDBConvertObjectFactory;
class TDBObjectFactory;

// The process's target side as the destination parts use it; each raises
// "There is no target database." before the application published it.
TDBObjectFactory& TargetDBSide();
TDBConvertObjectFactory& TargetConvertSide();

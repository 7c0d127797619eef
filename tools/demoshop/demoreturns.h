#pragma once

class DbSession;

// The demo back office's returns to suppliers, saved as Sendback saves them: faulty knitwear
// and jeans of the wrong leg length sent back from branch 1, their stock moved to the holding
// branch 2, so returning either to stock leaves every branch's figures as they were. Replaces
// the hand-written returns and holding stock of the demo data.
void addDemoReturns(DbSession &session);

{\left\norm\tabs\lmar,0\rmar,620\title,PROPERTY VALUE & DEBT\heading}

The value of the investment property and the balance of its loans over 25 years.
{\lmar,0\left\chart,pvd,620,30\skip,2}
{\bold\tabs\tabr,250\tabr,320\tabr,390\tabr,460\tabr,530\tabr,600}Year	1	2	3	5	10	20{\norm}
{\line}
Property value	<A01032>	<A02032>	<A03032>	<A05032>	<A10032>	<A20032>
Loans	<A01062>	<A02062>	<A03062>	<A05062>	<A10062>	<A20062>
Equity	<A01072>	<A02072>	<A03072>	<A05072>	<A10072>	<A20072>
{\line}
{\tabs}
%include disclaimer.inc

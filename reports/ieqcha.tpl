{\left\norm\tabs\lmar,0\rmar,620\title,EQUITY & INVESTMENT\heading}

The equity of the investment property against the money invested in it over the years.
{\lmar,0\left\chart,ieq,620,30\skip,2}
{\bold\tabs\tabr,250\tabr,320\tabr,390\tabr,460\tabr,530\tabr,600}Year	1	2	3	5	10	20{\norm}
{\line}
Equity	<A01072>	<A02072>	<A03072>	<A05072>	<A10072>	<A20072>
Money invested	<G01072>	<G02072>	<G03072>	<G05072>	<G10072>	<G20072>
{\line}
{\tabs}
%include disclaimer.inc

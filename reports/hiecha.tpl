{\left\norm\tabs\lmar,0\rmar,620\title,HOME & INVESTMENT EQUITY\heading}

The equity in the home and the investment property together, and in the home alone.
{\lmar,0\left\chart,hiecha,620,30\skip,2}
{\bold\tabs\tabr,250\tabr,320\tabr,390\tabr,460\tabr,530\tabr,600}Year	1	2	3	5	10	20{\norm}
{\line}
Home equity	<O01322>	<O02322>	<O03322>	<O05322>	<O10322>	<O20322>
Investment equity	<A01072>	<A02072>	<A03072>	<A05072>	<A10072>	<A20072>
{\line}
{\tabs}
%include disclaimer.inc

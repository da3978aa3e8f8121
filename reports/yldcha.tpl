{\left\norm\tabs\lmar,0\rmar,620\title,RENTAL YIELDS\heading}

The net rent as a yield on the value at the start of each year, and the capital growth beside it.
{\lmar,0\left\chart,yield,620,30\skip,2}
{\bold\tabs\tabr,250\tabr,320\tabr,390\tabr,460\tabr,530\tabr,600}Year	1	2	3	5	10	20{\norm}
{\line}
Net rent	<G01172>	<G02172>	<G03172>	<G05172>	<G10172>	<G20172>
Gross yield (%)	<G01181>	<G02181>	<G03181>	<G05181>	<G10181>	<G20181>
Net yield (%)	<G01191>	<G02191>	<G03191>	<G05191>	<G10191>	<G20191>
Growth (%)	<A01081>	<A02081>	<A03081>	<A05081>	<A10081>	<A20081>
{\line}
{\tabs}
%include disclaimer.inc
